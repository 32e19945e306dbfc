#pragma once
// Validity, comparison, the current time and periods of SYSTEMTIME records (local wall-clock times).
#include "platform/SystemTime.h"

#include <array>
#include <cstdint>
#include <string>

namespace zrcommon {

// Index = day of week, 0 = Sunday.
extern const std::array<std::wstring, 7> weekdayNames;
inline const std::array<std::wstring, 7>& weekDayNames = weekdayNames;

// Years 1600 to 9999, a real date, a day of week up to 6 (not compared with the date) and a real time.
bool isValidSystemTime(const SYSTEMTIME& time);

// -1, 0 or 1 as the first is earlier than, equal to or later than the second.
int compareSystemTimes(const SYSTEMTIME& first, const SYSTEMTIME& second);
// The time as the count compareSystemTimes compares, for orders that convert each time once; 0 for a
// time that is no date.
std::uint64_t getSystemTimeTicks(const SYSTEMTIME& time);

// The local time of now in whole seconds.
SYSTEMTIME getCurrentTime();

// Adds the days on the calendar (the time of day stays), then the hours, minutes and seconds as
// elapsed time in the local time zone; refreshes the day of week, milliseconds 0. Throws
// ZRException "addPeriod: Conversion error!" outside the years 1601 to 9999.
void addPeriod(SYSTEMTIME& time, const int& days, const int& hours, const int& minutes, const int& seconds);

// 0 = Sunday. Throws the calendar's std::out_of_range for a date outside the years 1400 to 9999 or
// a day the month does not have.
int getDayOfWeek(int year, int month, int day);

} // namespace zrcommon
