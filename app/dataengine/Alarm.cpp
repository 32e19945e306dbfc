/*
 * Works out when an alarm fires next and turns an alarm into its stored text and back.
 * computeNextLaunch derives next_launch from start, the clock and the earlier next_launch, and
 * getDueTicks then prefers remind over next_launch to give isDue its moment. Storing goes through
 * toXML and then to hex, and reading runs the same steps backwards. The fields are public, so
 * whoever changes start, periodicity or weekdays must call computeNextLaunch before next_launch
 * fits them again.
 */
#include "dataengine/Alarm.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <cstdint>
#include <stdexcept>

namespace dataengine {

namespace {

// Alarm dates keep only what the database's date/time mask shows; stored files rely on it.
std::wstring toStoredAlarmDate(const SYSTEMTIME& time)
{
    // The same mask writes the text and parses it, so both steps agree. With a mask that shows no
    // seconds, 08:30:45 loses its 45.
    const std::wstring mask = getProperties()->getDateTimeMask();
    return storedDateFromText(zrcommon::formatDateTime(mask, time), mask);
}

void addTextChild(TiXmlElement& parent, const char* name, const std::wstring& text)
{
    TiXmlElement child(name);
    child.InsertEndChild(TiXmlText(zrplatform::toTinyXmlText(text)));
    parent.InsertEndChild(child);
}

bool readChildInt(const TiXmlElement& parent, const char* name, int& value)
{
    const std::optional<std::wstring> text = childElementText(parent, name);
    const std::optional<int> number = text ? parseClampedInt(*text) : std::nullopt;
    // A missing child or text that gives no number leaves value untouched and makes fromXML refuse
    // the whole alarm.
    if (number)
        value = *number;
    return number.has_value();
}

bool readChildDate(const TiXmlElement& parent, const char* name, SYSTEMTIME& date)
{
    const std::optional<std::wstring> text = childElementText(parent, name);
    if (!text)
        return false;
    // Only a missing element fails here. The converted date is not checked; validate, getDueTicks
    // and hasNextLaunch test it later.
    date = storedDateToSystemTime(*text);
    return true;
}

// A time that is not a calendar time counts as passed, so that it is computed afresh.
bool notAfter(const SYSTEMTIME& time, const SYSTEMTIME& now)
{
    return !zrcommon::isValidSystemTime(time) || zrcommon::compareSystemTimes(time, now) <= 0;
}

// Repeating launches move by calendar days, so their wall-clock time stays across daylight-saving changes.
bool addOneDay(SYSTEMTIME& time)
{
    try {
        zrcommon::addPeriod(time, 1, 0, 0, 0);
        return true;
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

bool onWeekday(const SYSTEMTIME& time, int weekdays)
{
    try {
        // Bit n stands for the day that getDayOfWeek numbers n: a mask of 34 has bits 1 and 5 set
        // and matches those two days. The day is worked out from the date because
        // computeNextLaunch changes dates without setting wDayOfWeek.
        return (weekdays & (1 << zrcommon::getDayOfWeek(time.wYear, time.wMonth, time.wDay))) != 0;
    } catch (const std::out_of_range&) {
        return false;
    }
}

// The start's day, moved back to the month's last day when the month is shorter (31 January -> 28 or 29 February):
// a day the month does not have is no date, and such an alarm would never ring.
std::uint16_t dayWithinMonth(std::uint16_t day, std::uint16_t year, std::uint16_t month)
{
    // Outside the years and months of the Boost calendar the day is returned unchanged, and the
    // validity check at the end of computeNextLaunch decides. Inside them, day 31 in April gives
    // 30 and day 0 gives 1.
    if (month < 1 || month > 12 || year < 1400 || year > 9999)
        return day;
    const std::uint16_t last = boost::gregorian::gregorian_calendar::end_of_month_day(year, month);
    return std::clamp<std::uint16_t>(day, 1, last);
}

void takeTimeOfDay(SYSTEMTIME& next, const SYSTEMTIME& start)
{
    // Only hour and minute come from the start; the seconds already in next stay there.
    next.wHour = start.wHour;
    next.wMinute = start.wMinute;
}

} // namespace

Alarm::Alarm()
{
    reset();
}

Alarm::Alarm(const std::wstring& stored)
{
    try {
        if (!fromString(stored))
            reset();
    } catch (const zrcrypt::ZRCryptException&) {
        // Text that is not hex throws before fromXML has reset anything, so the reset is needed
        // here.
        reset();
    }
}

Alarm::Alarm(const SYSTEMTIME& startTime, const int& periodicityCode, const int& weekdayMask, bool isActive)
    : weekdays(weekdayMask), periodicity(periodicityCode), start(startTime), next_launch(startTime), active(isActive)
{
    // next_launch begins as the start, so a start still ahead serves as the first candidate and a
    // past one is moved on.
    computeNextLaunch();
}

void Alarm::reset()
{
    weekdays = 0;
    periodicity = PERIOD_ONCE;
    active = false;
    start = zrcommon::getCurrentTime();
    next_launch = start;
    remind = SYSTEMTIME{};
}

bool Alarm::validate(std::wstring* message) const
{
    // The first problem found wins, and message is written only when there is one. next_launch
    // matters only while active, because computeNextLaunch can leave a switched-off alarm without
    // a valid one.
    const wchar_t* problem = nullptr;
    if (periodicity < PERIOD_ONCE || periodicity > PERIOD_YEARLY)
        problem = L"Periodicity is not selected!";
    else if (!zrcommon::isValidSystemTime(start))
        problem = L"Either start date and/or start time values are invalid!";
    else if (active && !zrcommon::isValidSystemTime(next_launch))
        problem = L"Either next launch date and/or time values are invalid!";
    if (problem && message)
        *message = problem;
    return problem == nullptr;
}

bool Alarm::isDue(const SYSTEMTIME& now) const
{
    const std::optional<std::uint64_t> due = getDueTicks();
    return due && *due <= zrcommon::getSystemTimeTicks(now);
}

std::optional<std::uint64_t> Alarm::getDueTicks() const
{
    if (!active)
        return std::nullopt;
    // A valid reminder hides the next launch even when it is the later of the two.
    const SYSTEMTIME& when = zrcommon::isValidSystemTime(remind) ? remind : next_launch;
    if (!zrcommon::isValidSystemTime(when))
        return std::nullopt;
    return zrcommon::getSystemTimeTicks(when);
}

bool Alarm::hasNextLaunch() const
{
    return active && zrcommon::isValidSystemTime(next_launch);
}

// Each repeating case works alike: a passed next is brought to the current period, the start's
// time of day is put in, and if the result has still passed it moves one step further. A next
// still ahead keeps its period, so calling this again does not skip a launch.
void Alarm::computeNextLaunch()
{
    const SYSTEMTIME now = zrcommon::getCurrentTime();
    // A reminder left from the earlier launch would otherwise override the new one in getDueTicks.
    remind = SYSTEMTIME{};
    SYSTEMTIME& next = next_launch;
    switch (periodicity) {
    case PERIOD_ONCE:
        // A start already past is kept, so an active one-time alarm is then due at once.
        next = start;
        break;
    case PERIOD_DAILY:
        // With a start at 08:30 and a passed launch, at 10:00 on 5 May the date becomes 5 May,
        // 08:30 has gone by, and the launch ends up on 6 May at 08:30.
        if (notAfter(next, now)) {
            next.wYear = now.wYear;
            next.wMonth = now.wMonth;
            next.wDay = now.wDay;
        }
        takeTimeOfDay(next, start);
        if (notAfter(next, now))
            addOneDay(next);
        break;
    case PERIOD_WEEKDAYS: {
        if (notAfter(next, now))
            next = now;
        takeTimeOfDay(next, start);
        // Today, or the future day already held, counts only if its weekday is chosen and its time
        // is still to come.
        if (onWeekday(next, weekdays) && !notAfter(next, now))
            break;
        bool found = false;
        // Seven steps reach every weekday, including the same one a week later, which is needed
        // when it is the only day chosen and its time has passed today.
        for (int i = 0; i < 7 && !found; ++i)
            found = addOneDay(next) && onWeekday(next, weekdays);
        // With no day chosen the search finds nothing, and the cleared time makes the check at the
        // end switch the alarm off.
        if (!found)
            next = SYSTEMTIME{};
        break;
    }
    case PERIOD_MONTHLY:
        if (notAfter(next, now)) {
            next.wYear = now.wYear;
            next.wMonth = now.wMonth;
        }
        takeTimeOfDay(next, start);
        // The day must be fitted after year and month are set and before the comparison, or a
        // leftover day could make the date invalid and count as passed.
        next.wDay = dayWithinMonth(start.wDay, next.wYear, next.wMonth);
        if (notAfter(next, now)) {
            if (next.wMonth >= 12) {
                next.wMonth = 1;
                ++next.wYear;
            } else {
                ++next.wMonth;
            }
            // The day is taken from the start again, not from the shortened one: a start on the
            // 31st gives 28 February 2023 and then 31 March, not 28 March.
            next.wDay = dayWithinMonth(start.wDay, next.wYear, next.wMonth);
        }
        break;
    case PERIOD_YEARLY:
        if (notAfter(next, now))
            next.wYear = now.wYear;
        next.wMonth = start.wMonth;
        takeTimeOfDay(next, start);
        next.wDay = dayWithinMonth(start.wDay, next.wYear, next.wMonth);
        if (notAfter(next, now)) {
            ++next.wYear;
            // The length of February can differ in the new year: a start on 29 February gives 28
            // February 2023 and then 29 February 2024.
            next.wDay = dayWithinMonth(start.wDay, next.wYear, next.wMonth);
        }
        break;
    default:
        // An unknown periodicity leaves next_launch and active as they were; validate reports it.
        return;
    }
    // A launch that is no calendar time would never come: the alarm is off rather than stuck.
    if (!zrcommon::isValidSystemTime(next))
        active = false;
}

std::wstring Alarm::toXML() const
{
    TiXmlElement root("alarm");
    addTextChild(root, "start_date", toStoredAlarmDate(start));
    addTextChild(root, "next_date", toStoredAlarmDate(next_launch));
    addTextChild(root, "remind_date", toStoredAlarmDate(remind));
    addTextChild(root, "periodicity", zrplatform::formatString(L"%d", periodicity));
    addTextChild(root, "weekdays", zrplatform::formatString(L"%d", weekdays));
    addTextChild(root, "isactive", zrplatform::formatString(L"%d", active ? 1 : 0));
    std::string text;
    // TinyXML's string operator prints without indentation or line breaks, which keeps the stored
    // text short.
    text << root;
    return zrcommon::fromUTF8(text);
}

bool Alarm::fromXML(const std::wstring& xml)
{
    // Resetting first means that each failed return below leaves the reset alarm, not the previous
    // values.
    reset();
    TiXmlDocument document;
    const TiXmlElement* root = parseOlderDocument(xml, document) ? document.RootElement() : nullptr;
    if (!root || !zrplatform::equalsNoCase(zrcommon::fromUTF8(root->Value()), L"alarm"))
        return false;
    // Values are read into a copy and taken over only when all six elements are there, so a
    // half-read alarm never shows in this object.
    Alarm read = *this;
    int isActive = 0;
    const bool complete = readChildDate(*root, "start_date", read.start) && readChildDate(*root, "next_date", read.next_launch)
        && readChildDate(*root, "remind_date", read.remind) && readChildInt(*root, "periodicity", read.periodicity)
        && readChildInt(*root, "weekdays", read.weekdays) && readChildInt(*root, "isactive", isActive);
    if (!complete)
        return false;
    read.active = isActive != 0;
    *this = read;
    return true;
}

std::wstring Alarm::toString() const
{
    return toHexText(toXML());
}

bool Alarm::fromString(const std::wstring& stored)
{
    if (stored.empty()) {
        reset();
        return true;
    }
    return fromXML(fromHexText(stored));
}

std::wstring Alarm::getStartDateText() const
{
    return zrcommon::formatDateTime(getProperties()->getDateMask(), start);
}

std::wstring Alarm::getStartTimeText() const
{
    return zrcommon::formatDateTime(getProperties()->getTimeMask(), start);
}

std::wstring Alarm::getNextLaunchText() const
{
    return zrcommon::formatDateTime(getProperties()->getDateTimeMask(), next_launch);
}

std::wstring Alarm::getSearchText() const
{
    const std::wstring mask = getProperties()->getDateTimeMask();
    return zrplatform::formatString(L"%s %s", zrcommon::formatDateTime(mask, start).c_str(),
                                    zrcommon::formatDateTime(mask, next_launch).c_str());
}

const std::vector<std::wstring>& Alarm::getPeriodicityNames()
{
    // The order must follow PeriodicityEnum, whose values 0 to 4 are the indexes: PERIOD_WEEKDAYS
    // is 2 and picks the third name.
    static const std::vector<std::wstring> names{L"Selected date", L"Every day", L"Selected days of week", L"Every month",
                                                 L"Every year"};
    return names;
}

} // namespace dataengine
