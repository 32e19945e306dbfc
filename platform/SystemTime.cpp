/*
 * Converts between calendar fields, file times (ticks from 1601) and seconds from 1970. The
 * file-time conversions are pure arithmetic through a day number counted from 1 January 1970, with
 * no time zone involved. The local-time functions instead leave zone and daylight rules to the C
 * library.
 */
#include "platform/SystemTime.h"

#include <cerrno>
#include <ctime>

namespace zrplatform {

namespace {

// A tick is 100 nanoseconds, so a millisecond holds 10,000 of them.
constexpr std::uint64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::uint64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
// 1 January 1601 counted from 1 January 1970.
constexpr std::int64_t DAYS_1601 = -134'774;

bool isLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; SystemTimeToFileTime tests that before it
// calls.
unsigned daysInMonth(unsigned year, unsigned month)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

// Years are counted from March, so that a leap day comes last and cannot shift the months before
// it. For 1 January 1970 the year becomes 1969: era 4, year of era 369, day of year 306, day of
// era 135080, and 4 x 146097 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    // Rounds down for negative years too, which keeps yearOfEra within 0 to 399: year -1 gives era
    // -1 and 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // (153 x m + 2) / 5 is the number of days before month m, with March as 0: 31 for April, 61
    // for May.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// The remainder can be negative, hence the added 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday, with Sunday as 0.
int dayOfWeekFromDays(std::int64_t days)
{
    // 1 January 1970 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes out the leap days passed so far, so that dividing by 365 does not reach the next year
    // early.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

bool SystemTimeToFileTime(const SYSTEMTIME& time, FILETIME& fileTime)
{
    if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1
        || time.wDay > daysInMonth(time.wYear, time.wMonth) || time.wHour > 23 || time.wMinute > 59
        || time.wSecond > 59 || time.wMilliseconds > 999)
        return false;
    // The year check above makes the difference zero or more, so it survives the unsigned
    // conversion.
    const auto days = static_cast<std::uint64_t>(daysFromCivil(time.wYear, time.wMonth, time.wDay) - DAYS_1601);
    const std::uint64_t seconds = (time.wHour * 60u + time.wMinute) * 60u + time.wSecond;
    const std::uint64_t ticks = days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND + time.wMilliseconds * 10'000u;
    fileTime.dwLowDateTime = static_cast<std::uint32_t>(ticks);
    fileTime.dwHighDateTime = static_cast<std::uint32_t>(ticks >> 32);
    return true;
}

bool FileTimeToSystemTime(const FILETIME& fileTime, SYSTEMTIME& time)
{
    const std::uint64_t ticks = (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    if (ticks >> 63)
        return false;
    const auto days = static_cast<std::int64_t>(ticks / TICKS_PER_DAY) + DAYS_1601;
    const std::uint64_t ticksOfDay = ticks % TICKS_PER_DAY;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    const std::uint64_t secondsOfDay = ticksOfDay / TICKS_PER_SECOND;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    time.wDayOfWeek = static_cast<std::uint16_t>(dayOfWeekFromDays(days));
    time.wHour = static_cast<std::uint16_t>(secondsOfDay / 3600);
    time.wMinute = static_cast<std::uint16_t>(secondsOfDay / 60 % 60);
    time.wSecond = static_cast<std::uint16_t>(secondsOfDay % 60);
    // Ticks short of a whole millisecond are cut off, so a round trip can lose up to 9999 of them.
    time.wMilliseconds = static_cast<std::uint16_t>(ticksOfDay % TICKS_PER_SECOND / 10'000);
    return true;
}

std::optional<SYSTEMTIME> localTimeFromSeconds(std::int64_t seconds)
{
    const auto value = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&value, &local))
        return std::nullopt;
    const long long year = local.tm_year + 1900LL;
    if (year < 0 || year > 0xFFFF)
        return std::nullopt;
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    time.wDay = static_cast<std::uint16_t>(local.tm_mday);
    time.wDayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    time.wHour = static_cast<std::uint16_t>(local.tm_hour);
    time.wMinute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second reads as the last second of its minute.
    time.wSecond = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    return time;
}

// Fields are not range-checked: mktime carries any excess over, so month 13 becomes January of the
// next year. Milliseconds and weekday are not read.
std::optional<std::int64_t> secondsFromLocalTime(const SYSTEMTIME& time)
{
    std::tm local{};
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    // A negative value lets mktime decide whether daylight saving time applies.
    local.tm_isdst = -1;
    errno = 0;
    const std::time_t value = std::mktime(&local);
    // -1 is also one second before 1970; only errno tells a failure.
    if (value == static_cast<std::time_t>(-1) && errno != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

} // namespace zrplatform
