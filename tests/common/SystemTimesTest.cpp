/*
 * Pins down validity, ordering, weekday, current time and period arithmetic of SYSTEMTIME values.
 * Tests of plain calendar functions stand alone, while those that depend on local time run in a
 * fixture that fixes the time zone and lets a test replace the clock. Most of the tests walk a
 * table of inputs and expected results. Broken-down times are compared as the text that describe
 * gives, so a mismatch prints readable dates.
 */
#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "platform/Clock.h"

#include "tests/support/SystemTimes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>

using namespace zrcommon;

namespace {

using fwktest::describe;

SYSTEMTIME at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return fwktest::makeSystemTime(year, month, day, hour, minute, second);
}

// Runs a test in Central European time and restores the zone and the clock afterwards.
class SystemTimesInCentralEurope : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a clock source set by one test does not reach the
    // next.
    void TearDown() override { zrplatform::Clock::setSource({}); }
    void useTimeZone(const char* zone)
    {
        // The old scoped zone has to end before the new one begins; if it ended later, its
        // restoring would undo the zone just set.
        m_Zone.reset();
        m_Zone.emplace(zone);
    }

private:
    // Built with the fixture, so Central European time is already in force when a test body
    // starts.
    std::optional<fwktest::ScopedTimeZone> m_Zone{std::in_place, fwktest::kCentralEurope};
};

} // namespace

TEST(SystemTimes, ValidityCoversEveryField)
{
    struct Case { SYSTEMTIME time; bool valid; };
    // 999 is the last valid millisecond and 1000 the first bad one; both are set by hand because
    // at() takes no milliseconds.
    SYSTEMTIME withMilliseconds = at(2009, 3, 5);
    withMilliseconds.wMilliseconds = 999;
    SYSTEMTIME tooManyMilliseconds = withMilliseconds;
    tooManyMilliseconds.wMilliseconds = 1000;
    SYSTEMTIME badWeekday = at(2009, 3, 5);
    badWeekday.wDayOfWeek = 7;
    // The years 1600 and 1599 mark the lower limit. 29 February 2009 fails because 2009 is no leap
    // year, and the empty time fails because its month and day are 0.
    const Case cases[] = {
        {at(2009, 3, 5, 23, 59, 59), true}, {at(1600, 1, 1), true},      {at(9999, 12, 31), true},
        {withMilliseconds, true},           {at(1599, 12, 31), false},   {at(2009, 0, 1), false},
        {at(2009, 13, 1), false},           {at(2009, 4, 31), false},    {at(2009, 2, 29), false},
        {at(2009, 3, 0), false},            {at(2009, 3, 5, 24), false}, {at(2009, 3, 5, 0, 60), false},
        {at(2009, 3, 5, 0, 0, 60), false},  {tooManyMilliseconds, false}, {badWeekday, false},
        {SYSTEMTIME{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidSystemTime(c.time), c.valid) << describe(c.time);
}

TEST(SystemTimes, CompareOrdersByPointInTime)
{
    // The two times differ by a single millisecond, so a comparison that stops at seconds would
    // call them equal.
    SYSTEMTIME later = at(2009, 3, 5, 7, 4, 9);
    later.wMilliseconds = 1;
    EXPECT_EQ(compareSystemTimes(at(2009, 3, 5, 7, 4, 9), at(2009, 3, 5, 7, 4, 9)), 0);
    EXPECT_EQ(compareSystemTimes(at(2009, 3, 5, 7, 4, 9), later), -1);
    EXPECT_EQ(compareSystemTimes(later, at(2009, 3, 5, 7, 4, 9)), 1);
    EXPECT_EQ(compareSystemTimes(at(2008, 12, 31, 23, 59, 59), at(2009, 1, 1)), -1);
    // Times four centuries apart still give exactly 1: the result is a sign, not a distance.
    EXPECT_EQ(compareSystemTimes(at(2100, 1, 1), at(1700, 1, 1)), 1);
    // An empty time is no date: it comes before every date, always the same way.
    EXPECT_EQ(compareSystemTimes(SYSTEMTIME{}, at(1601, 1, 1, 0, 0, 1)), -1);
    EXPECT_EQ(compareSystemTimes(SYSTEMTIME{}, SYSTEMTIME{}), 0);
    EXPECT_EQ(getSystemTimeTicks(SYSTEMTIME{}), 0u);
}

TEST(SystemTimes, DayOfWeekFollowsTheGregorianCalendar)
{
    // Days count from Sunday as 0 to Saturday as 6, so Thursday 5 March 2009 gives 4.
    EXPECT_EQ(getDayOfWeek(2009, 3, 5), 4);
    EXPECT_EQ(getDayOfWeek(2000, 2, 29), 2);
    EXPECT_EQ(getDayOfWeek(1601, 1, 1), 1);
    // weekdayNames and weekDayNames are two identifiers that differ in the case of one letter;
    // both are indexed by the same 0 to 6 numbering.
    EXPECT_EQ(weekdayNames[getDayOfWeek(2009, 2, 1)], L"Sunday");
    EXPECT_EQ(weekDayNames[6], L"Saturday");
    EXPECT_THROW(getDayOfWeek(2009, 2, 29), std::out_of_range);
    EXPECT_THROW(getDayOfWeek(1399, 1, 1), std::out_of_range);
    EXPECT_THROW(getDayOfWeek(2009, 13, 1), std::out_of_range);
    // Cut to 16 bits, 65536 + 2009 would become 2009 and pass as a good date, so the range has to
    // be checked on the full int. The same goes for the month below.
    EXPECT_THROW(getDayOfWeek(65536 + 2009, 3, 5), std::out_of_range);
    EXPECT_THROW(getDayOfWeek(2009, 65536 + 3, 5), std::out_of_range);
}

TEST_F(SystemTimesInCentralEurope, CurrentTimeIsTheLocalTimeOfTheClock)
{
    // 2009-07-01 10:20:30 UTC, in summer time.
    zrplatform::Clock::setSource([] { return std::int64_t{1246443630}; });
    // Summer time is two hours ahead of UTC, so 10:20:30 becomes 12:20:30; the day is a Wednesday,
    // number 3.
    SYSTEMTIME expected = at(2009, 7, 1, 12, 20, 30);
    expected.wDayOfWeek = 3;
    EXPECT_EQ(describe(getCurrentTime()), describe(expected));

    // The instant stays the same and only the zone changes, so the hour must follow the zone in
    // force at the time of the call.
    useTimeZone("UTC0");
    expected.wHour = 10;
    EXPECT_EQ(describe(getCurrentTime()), describe(expected));
}

TEST_F(SystemTimesInCentralEurope, AddPeriodMovesDaysOnTheCalendarAndHoursInElapsedTime)
{
    // Days keep the time on the wall clock, while hours, minutes and seconds count as time that
    // really passes. From 28 March 2009 12:00, one day leads to 12:00 but 24 hours lead to 13:00,
    // because the night between has one hour less. In October the same 24 hours end at 11:00.
    struct Case { SYSTEMTIME start; int days, hours, minutes, seconds; SYSTEMTIME end; int dayOfWeek; };
    const Case cases[] = {
        {at(2009, 1, 31, 12), 1, 0, 0, 0, at(2009, 2, 1, 12), 0},
        {at(2009, 1, 31, 12), 0, -36, 0, 0, at(2009, 1, 30, 0), 5},
        {at(2009, 3, 5, 7, 4, 9), 0, 0, 15, 51, at(2009, 3, 5, 7, 20, 0), 4},
        // Across the change to summer time (29 March 2009, 02:00 -> 03:00) and back (25 October).
        {at(2009, 3, 28, 8), 1, 0, 0, 0, at(2009, 3, 29, 8), 0},
        {at(2009, 3, 30, 8), -2, 0, 0, 0, at(2009, 3, 28, 8), 6},
        {at(2009, 10, 24, 8), 1, 0, 0, 0, at(2009, 10, 25, 8), 0},
        {at(2009, 3, 28, 12), 0, 24, 0, 0, at(2009, 3, 29, 13), 0},
        {at(2009, 3, 29, 1, 30), 0, 1, 0, 0, at(2009, 3, 29, 3, 30), 0},
        {at(2009, 10, 24, 12), 0, 24, 0, 0, at(2009, 10, 25, 11), 0},
        // Leap years.
        {at(2008, 2, 28), 1, 0, 0, 0, at(2008, 2, 29), 5},
        {at(2009, 2, 28), 1, 0, 0, 0, at(2009, 3, 1), 0},
        {at(2000, 2, 28), 1, 0, 0, 0, at(2000, 2, 29), 2},
        {at(1900, 2, 28), 1, 0, 0, 0, at(1900, 3, 1), 4},
        {at(2008, 2, 29), 365, 0, 0, 0, at(2009, 2, 28), 6},
        {at(2008, 12, 31, 23, 59, 59), 0, 0, 0, 1, at(2009, 1, 1), 4},
        // Before 1900 and at the ends of the range.
        {at(1650, 6, 15, 10), 1, 2, 0, 0, at(1650, 6, 16, 12), 4},
        {at(1601, 1, 2), -1, 0, 0, 0, at(1601, 1, 1), 1},
        {at(9999, 12, 30, 22), 1, 1, 59, 59, at(9999, 12, 31, 23, 59, 59), 5},
    };
    for (const auto& c : cases) {
        SYSTEMTIME time = c.start;
        time.wMilliseconds = 500;
        addPeriod(time, c.days, c.hours, c.minutes, c.seconds);
        SYSTEMTIME expected = c.end;
        // at() takes no weekday, so the one that addPeriod must fill in for the new date is put in
        // here.
        expected.wDayOfWeek = static_cast<std::uint16_t>(c.dayOfWeek);
        EXPECT_EQ(describe(time), describe(expected)) << describe(c.start);
    }
}

TEST_F(SystemTimesInCentralEurope, AddPeriodOutsideTheYears1601To9999IsAConversionError)
{
    struct Case { SYSTEMTIME start; int days, hours; };
    // A start outside the range fails even when the result would lie inside: 31 December 1600 plus
    // one day would be 1 January 1601. The empty time fails although nothing is added to it. Three
    // million days are over 8,200 years, which leads from 2009 past 9999.
    const Case cases[] = {
        {at(9999, 12, 31), 1, 0},
        {at(9999, 12, 31, 23), 0, 1},
        {at(1601, 1, 1), -1, 0},
        {at(1601, 1, 1), 0, -1},
        {at(2009, 1, 1), 3'000'000, 0},
        {at(1600, 12, 31), 1, 0},
        {SYSTEMTIME{}, 0, 0},
    };
    for (const auto& c : cases) {
        SYSTEMTIME time = c.start;
        try {
            addPeriod(time, c.days, c.hours, 0, 0);
            ADD_FAILURE() << "no exception for " << describe(c.start);
        } catch (const ZRException& e) {
            EXPECT_EQ(e.message, L"addPeriod: Conversion error!");
            // A failed call must leave the caller's time as it was.
            EXPECT_EQ(describe(time), describe(c.start));
        }
    }
}
