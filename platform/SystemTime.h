#pragma once
// The Windows date and time records the program stores and compares, with the same fields and
// meaning, and the conversions between them and the C library's clock.
#include <cstdint>
#include <optional>

// A calendar date and time of day; day of week 0 = Sunday.
struct SYSTEMTIME {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    bool operator==(const SYSTEMTIME&) const = default;
};

// 100-nanosecond intervals since 1 January 1601, in two 32-bit halves.
struct FILETIME {
    std::uint32_t dwLowDateTime = 0;
    std::uint32_t dwHighDateTime = 0;

    bool operator==(const FILETIME&) const = default;
};

namespace zrplatform {

// False (and the file time untouched) for a record that is not a real date and time of the years
// 1601 to 30827; the day of week is not looked at.
bool SystemTimeToFileTime(const SYSTEMTIME& time, FILETIME& fileTime);
// False (and the record untouched) for a file time of 2^63 or more. Fills in the day of week.
bool FileTimeToSystemTime(const FILETIME& fileTime, SYSTEMTIME& time);

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar (the day may lie outside
// the month; it counts on), and back.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);
// 0 = Sunday.
int dayOfWeekFromDays(std::int64_t days);

// The local time (time zone and daylight saving of the C library) of a point in time given in
// seconds since 1970, milliseconds 0; nothing when the C library cannot convert it.
std::optional<SYSTEMTIME> localTimeFromSeconds(std::int64_t seconds);
// The point in time of a local date and time (the C library decides on daylight saving).
std::optional<std::int64_t> secondsFromLocalTime(const SYSTEMTIME& time);

} // namespace zrplatform
