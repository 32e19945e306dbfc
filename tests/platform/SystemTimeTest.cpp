/*
 * Checks the conversions between calendar times, file times and day counts, the replaceable clock,
 * and the pictures that describe a locale's date and time formats. Calendar times go to ticks and
 * back in one table, and a second test feeds in times that don't exist. The picture tests cover
 * two steps that follow each other: a strftime format becomes a picture, and a picture with a set
 * of names becomes text.
 */
#include "platform/Clock.h"
#include "platform/LocaleTimeFormats.h"
#include "platform/SystemTime.h"

#include "tests/support/SystemTimes.h"

#include <gtest/gtest.h>

using namespace zrplatform;

namespace {

SYSTEMTIME at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int milliseconds = 0)
{
    SYSTEMTIME time = fwktest::makeSystemTime(year, month, day, hour, minute, second);
    time.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
    return time;
}

// Joins the two 32-bit halves. The high one is widened before the shift, which would otherwise
// push its bits out.
std::uint64_t ticks(const FILETIME& fileTime)
{
    return (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

} // namespace

TEST(SystemTime, FileTimesCount100NanosecondsSince1601)
{
    struct Case { SYSTEMTIME time; std::uint64_t ticks; int dayOfWeek; };
    // One tick is 100 ns, so a millisecond is 10,000 of them, and 1970 lies 134,774 days or
    // 11,644,473,600 seconds after 1601. Weekdays count from Sunday as 0. The last case is the
    // latest time the type can hold, close below the sign bit.
    const Case cases[] = {
        {at(1601, 1, 1), 0, 1},
        {at(1601, 1, 1, 0, 0, 0, 1), 10'000, 1},
        {at(1970, 1, 1), 116'444'736'000'000'000ULL, 4},
        {at(2009, 3, 5, 7, 4, 9, 250), 128'807'102'492'500'000ULL, 4},
        {at(2000, 2, 29, 23, 59, 59, 999), 125'963'423'999'990'000ULL, 2},
        {at(30827, 12, 31, 23, 59, 59, 999), 0x7FFF'35F4'F06C'58F0ULL, 5},
    };
    for (const auto& c : cases) {
        FILETIME fileTime;
        ASSERT_TRUE(SystemTimeToFileTime(c.time, fileTime)) << c.time.wYear;
        EXPECT_EQ(ticks(fileTime), c.ticks) << c.time.wYear;

        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(fileTime, back));
        SYSTEMTIME expected = c.time;
        expected.wDayOfWeek = static_cast<std::uint16_t>(c.dayOfWeek);
        EXPECT_EQ(back, expected) << c.time.wYear;
    }
}

TEST(SystemTime, ConversionsRefuseWhatIsNoPointInTime)
{
    // Nearly every entry oversteps by a single field, such as 29 February in a year that isn't a
    // leap year, or hour 24. The empty record fails because it has month and day 0.
    const SYSTEMTIME invalid[] = {at(1600, 12, 31), at(2009, 2, 29), at(2009, 4, 31), at(2009, 0, 1),
                                  at(2009, 1, 1, 24), at(2009, 1, 1, 0, 60), at(2009, 1, 1, 0, 0, 60),
                                  at(2009, 1, 1, 0, 0, 0, 1000), SYSTEMTIME{}};
    for (const auto& time : invalid) {
        // The odd start value shows that a refused conversion leaves its output alone.
        FILETIME fileTime{7, 7};
        EXPECT_FALSE(SystemTimeToFileTime(time, fileTime));
        EXPECT_EQ(fileTime, (FILETIME{7, 7}));
    }
    SYSTEMTIME untouched = at(2009, 1, 1);
    // The top bit is set, which would be a negative count in a signed 64-bit number.
    EXPECT_FALSE(FileTimeToSystemTime(FILETIME{0, 0x8000'0000u}, untouched));
    EXPECT_EQ(untouched, at(2009, 1, 1));
}

TEST(SystemTime, CalendarDaysCountFrom1970)
{
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(1601, 1, 1), -134'774);
    // Days outside the month carry over instead of failing: 29 February 2009 is 1 March, and day 0
    // of March is the last of February. Checking a date is therefore up to the caller.
    EXPECT_EQ(daysFromCivil(2009, 2, 29), daysFromCivil(2009, 3, 1));
    EXPECT_EQ(daysFromCivil(2009, 3, 0), daysFromCivil(2009, 2, 28));
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(daysFromCivil(2000, 2, 28) + 1, year, month, day);
    EXPECT_EQ(year, 2000);
    EXPECT_EQ(month, 2u);
    EXPECT_EQ(day, 29u);
}

TEST(Clock, ASourceFixesNow)
{
    Clock::setSource([] { return std::int64_t{5}; });
    EXPECT_EQ(Clock::now(), 5);
    // An empty source brings back the real clock. Without this, later tests in the same program
    // would still see 5.
    Clock::setSource({});
    EXPECT_GT(Clock::now(), 1'600'000'000);
}

TEST(LocaleTimeFormats, StrftimeFormatsBecomePictures)
{
    struct Case { std::string format; std::wstring picture; };
    // Letters that stand for themselves are put in quotes, since a picture would take the "d" in
    // "de" for a day. A conversion with no picture of its own, such as %C, is kept as literal
    // text.
    const Case cases[] = {
        {"%d.%m.%Y", L"dd.MM.yyyy"},
        {"%m/%d/%y", L"MM/dd/yy"},
        {"%F", L"yyyy-MM-dd"},
        {"%D", L"MM/dd/yy"},
        {"%-d.%-m.%Y", L"d.M.yyyy"},
        {"%e/%m/%Ey", L"d/MM/yy"},
        {"%T", L"HH:mm:ss"},
        {"%R", L"HH:mm"},
        {"%r", L"hh:mm:ss tt"},
        {"%l:%M %p", L"h:mm tt"},
        {"%A %d %B %Y", L"dddd dd MMMM yyyy"},
        {"%a %b", L"ddd MMM"},
        {"%d de %B", L"dd' de 'MMMM"},
        {"%Hh%M", L"HH'h'mm"},
        {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%d\xe6\x97\xa5", L"yyyy\u5e74MM\u6708dd\u65e5"},
        {"%C%%", L"'%C'%"},
    };
    // The second argument is the locale's 12-hour format, which %r stands for.
    for (const auto& c : cases)
        EXPECT_EQ(pictureFromStrftime(c.format, "%I:%M:%S %p"), c.picture) << c.format;
}

TEST(LocaleTimeFormats, PicturesWriteTheRecord)
{
    LocaleTimeFormats formats;
    // Weekday names are indexed from Sunday as 0 and month names from January as 0, so 5 March
    // 2009, a Thursday, uses entries 4 and 2.
    formats.dayNames[4] = L"Thursday";
    formats.abbreviatedDayNames[4] = L"Thu";
    formats.monthNames[2] = L"March";
    formats.abbreviatedMonthNames[2] = L"Mar";
    formats.am = L"AM";
    formats.pm = L"PM";
    struct Case { std::wstring picture; SYSTEMTIME time; std::wstring text; };
    // Hour 0 is written as 12 AM on the 12-hour clock, and a single t gives only the first letter.
    // Two quotes in a row stand for one, both inside quoted text and outside it. A date that
    // doesn't exist gives an empty text.
    const Case cases[] = {
        {L"d/M/y dd.MM.yy yyyy", at(2009, 3, 5), L"5/3/9 05.03.09 2009"},
        {L"dddd ddd MMMM MMM", at(2009, 3, 5), L"Thursday Thu March Mar"},
        {L"h:mm:ss tt|hh t|H HH", at(2009, 3, 5, 0, 7, 9), L"12:07:09 AM|12 A|0 00"},
        {L"h tt HH", at(2009, 3, 5, 13), L"1 PM 13"},
        {L"'Day' d 'o''clock' ''", at(2009, 3, 5), L"Day 5 o'clock '"},
        {L"dd.MM.yyyy", at(2009, 2, 29), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatWithPicture(c.picture, c.time, formats), c.text) << c.picture;
}
