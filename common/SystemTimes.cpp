/*
 * Checks, compares and shifts calendar times held as SYSTEMTIME. Comparison goes through 64-bit
 * tick counts, and both validation and addPeriod rely on getDayOfWeek, which throws for a date the
 * calendar does not have.
 */
#include "common/SystemTimes.h"

#include "common/ZRException.h"
#include "platform/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <stdexcept>

namespace zrcommon {

const std::array<std::wstring, 7> weekdayNames = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                                  L"Thursday", L"Friday", L"Saturday"};

namespace {

[[noreturn]] void conversionError()
{
    throw ZRException(L"addPeriod: Conversion error!");
}

bool inPeriodRange(std::int64_t year)
{
    return year >= 1601 && year <= 9999;
}

} // namespace

// Returns 0 for Sunday to 6 for Saturday, the order of weekdayNames. Throws std::out_of_range for
// an impossible date such as 30 February; isValidSystemTime turns that into false.
int getDayOfWeek(int year, int month, int day)
{
    // The calendar takes 16-bit parts: a larger value would wrap into a valid date.
    for (const int part : {year, month, day})
        if (part < 0 || part > 0xFFFF)
            throw std::out_of_range("Date part out of range");
    const boost::gregorian::date date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                                      static_cast<unsigned short>(day));
    return date.day_of_week().as_number();
}

bool isValidSystemTime(const SYSTEMTIME& time)
{
    if (time.wYear < 1600 || time.wYear > 9999 || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 || time.wDay > 31)
        return false;
    try {
        // Called only for its exception: the ranges above let 31 April through.
        getDayOfWeek(time.wYear, time.wMonth, time.wDay);
    } catch (const std::out_of_range&) {
        return false;
    }
    return time.wDayOfWeek <= 6 && time.wHour <= 23 && time.wMinute <= 59 && time.wSecond <= 59
           && time.wMilliseconds < 1000;
}

int compareSystemTimes(const SYSTEMTIME& first, const SYSTEMTIME& second)
{
    const std::uint64_t a = getSystemTimeTicks(first);
    const std::uint64_t b = getSystemTimeTicks(second);
    // The unsigned 64-bit values are compared, not subtracted, as a difference may not fit an int.
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::uint64_t getSystemTimeTicks(const SYSTEMTIME& time)
{
    // A time that is no date (an empty one) counts as the earliest.
    FILETIME fileTime{};
    zrplatform::SystemTimeToFileTime(time, fileTime);
    // The high half must be widened before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

SYSTEMTIME getCurrentTime()
{
    // All zeros when the clock's value has no local time.
    return zrplatform::localTimeFromSeconds(zrplatform::Clock::now()).value_or(SYSTEMTIME{});
}

// Moves the days first, then the hours, minutes and seconds as real elapsed time. Amounts may be
// negative.
void addPeriod(SYSTEMTIME& time, const int& days, const int& hours, const int& minutes, const int& seconds)
{
    if (!inPeriodRange(time.wYear) || time.wMonth < 1 || time.wMonth > 12)
        conversionError();

    // Days move on the calendar, so that a daily time stays the same across a daylight-saving change.
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    zrplatform::civilFromDays(zrplatform::daysFromCivil(time.wYear, time.wMonth, time.wDay) + days, year, month, day);
    if (!inPeriodRange(year))
        conversionError();
    SYSTEMTIME result = time;
    result.wYear = static_cast<std::uint16_t>(year);
    result.wMonth = static_cast<std::uint16_t>(month);
    result.wDay = static_cast<std::uint16_t>(day);

    // Widening hours first keeps the whole sum in 64 bits: 1 h 30 min 15 s gives 5415.
    const std::int64_t elapsed = ((static_cast<std::int64_t>(hours) * 60) + minutes) * 60 + seconds;
    // A move by days alone skips the trip through seconds and so keeps its clock time.
    if (elapsed != 0) {
        const auto start = zrplatform::secondsFromLocalTime(result);
        const auto moved = start ? zrplatform::localTimeFromSeconds(*start + elapsed) : std::nullopt;
        if (!moved || !inPeriodRange(moved->wYear))
            conversionError();
        result = *moved;
    }
    result.wMilliseconds = 0;
    result.wDayOfWeek = static_cast<std::uint16_t>(getDayOfWeek(result.wYear, result.wMonth, result.wDay));
    // Assigned last, so an exception leaves the caller's time unchanged.
    time = result;
}

} // namespace zrcommon
