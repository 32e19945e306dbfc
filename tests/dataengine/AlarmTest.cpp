/*
 * Exercises Alarm from the computing of its next launch to its stored form, its validation and the
 * question whether it is due. The fixture supplies a database, whose properties hold the time mask
 * used for storing, and a clock that stands where a test puts it. A test that depends on the
 * present time sets the clock before it builds or reads the alarm, because both the constructor
 * and a failed read take the time from it. The launch rules are held in one table that a single
 * test walks through.
 */
#include "dataengine/Alarm.h"

#include "ValueTestDatabase.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/ProgramHelpers.h"

#include <gtest/gtest.h>

#include <optional>

using dataengine::Alarm;
using enginetest::makeSystemTime;
using enginetest::timeText;

namespace {

class AlarmTest : public ::testing::Test {
protected:
    enginetest::ValueTestDatabase database;
    enginetest::FixedClock clock;
};

struct NextLaunchCase {
    const char* name;
    int periodicity;
    // A bit mask that starts with Sunday: 1 is Sunday, 2 is Monday and 32 is Friday, so 2 | 32
    // means Monday and Friday.
    int weekdays;
    SYSTEMTIME start;
    SYSTEMTIME now;
    SYSTEMTIME expected;
    // When it is absent, the row checks what the constructor computed; when it is present,
    // computeNextLaunch runs once more from this value.
    std::optional<SYSTEMTIME> storedNext = std::nullopt; // a next launch already reached before
    bool stillActive = true;
};

// Periodicity runs from 0 for once through daily, weekly and monthly to 4 for yearly. A launch
// keeps the start's time of day, even where the clocks change overnight and a step of 24 elapsed
// hours would miss it. A day that the target month lacks is cut to its last day: a start on 31
// January gives 28 February in 2026 and 29 February in 2024. A weekly alarm with an empty mask has
// no day to go to, so it ends with a zero launch and is switched off.
const NextLaunchCase nextLaunchCases[] = {
    {"once keeps the start", 0, 0, makeSystemTime(2026, 5, 1, 10, 0), makeSystemTime(2026, 6, 1, 12, 0),
     makeSystemTime(2026, 5, 1, 10, 0)},
    {"daily after the time goes to tomorrow", 1, 0, makeSystemTime(2026, 3, 10, 8, 0), makeSystemTime(2026, 3, 11, 9, 0),
     makeSystemTime(2026, 3, 12, 8, 0)},
    {"daily before the time stays today", 1, 0, makeSystemTime(2026, 3, 10, 8, 0), makeSystemTime(2026, 3, 11, 7, 0),
     makeSystemTime(2026, 3, 11, 8, 0)},
    {"daily into summer time keeps the wall clock", 1, 0, makeSystemTime(2026, 3, 20, 8, 0), makeSystemTime(2026, 3, 28, 9, 0),
     makeSystemTime(2026, 3, 29, 8, 0)},
    {"daily into winter time keeps the wall clock", 1, 0, makeSystemTime(2026, 10, 20, 8, 0), makeSystemTime(2026, 10, 24, 9, 0),
     makeSystemTime(2026, 10, 25, 8, 0)},
    {"weekly on a Monday after the time", 2, 2, makeSystemTime(2026, 3, 2, 8, 0), makeSystemTime(2026, 3, 16, 9, 0),
     makeSystemTime(2026, 3, 23, 8, 0)},
    {"weekly on a Monday before the time", 2, 2, makeSystemTime(2026, 3, 2, 8, 0), makeSystemTime(2026, 3, 16, 7, 0),
     makeSystemTime(2026, 3, 16, 8, 0)},
    {"weekly Monday and Friday from a Tuesday", 2, 2 | 32, makeSystemTime(2026, 3, 2, 8, 0), makeSystemTime(2026, 3, 17, 10, 0),
     makeSystemTime(2026, 3, 20, 8, 0)},
    {"weekly across the summer-time change", 2, 1, makeSystemTime(2026, 3, 1, 8, 0), makeSystemTime(2026, 3, 28, 9, 0),
     makeSystemTime(2026, 3, 29, 8, 0)},
    {"weekly without weekdays is off", 2, 0, makeSystemTime(2026, 3, 2, 8, 0), makeSystemTime(2026, 3, 16, 9, 0), SYSTEMTIME{},
     std::nullopt, false},
    {"monthly on the 31st lands on the end of February", 3, 0, makeSystemTime(2026, 1, 31, 10, 0),
     makeSystemTime(2026, 2, 5, 12, 0), makeSystemTime(2026, 2, 28, 10, 0)},
    {"monthly in a leap year lands on the 29th", 3, 0, makeSystemTime(2024, 1, 31, 10, 0), makeSystemTime(2024, 2, 10, 12, 0),
     makeSystemTime(2024, 2, 29, 10, 0)},
    {"monthly takes the start's day afresh", 3, 0, makeSystemTime(2026, 1, 31, 10, 0), makeSystemTime(2026, 3, 1, 12, 0),
     makeSystemTime(2026, 3, 31, 10, 0), makeSystemTime(2026, 2, 28, 10, 0)},
    {"monthly in December moves to January", 3, 0, makeSystemTime(2025, 6, 15, 9, 0), makeSystemTime(2026, 12, 20, 12, 0),
     makeSystemTime(2027, 1, 15, 9, 0)},
    {"monthly before the day stays this month", 3, 0, makeSystemTime(2025, 6, 15, 9, 0), makeSystemTime(2026, 4, 10, 12, 0),
     makeSystemTime(2026, 4, 15, 9, 0)},
    {"yearly on 29 February in a common year", 4, 0, makeSystemTime(2024, 2, 29, 7, 0), makeSystemTime(2025, 3, 1, 12, 0),
     makeSystemTime(2026, 2, 28, 7, 0)},
    {"yearly on 29 February reaches the next leap year", 4, 0, makeSystemTime(2024, 2, 29, 7, 0),
     makeSystemTime(2027, 6, 1, 12, 0), makeSystemTime(2028, 2, 29, 7, 0)},
    {"yearly before the day stays this year", 4, 0, makeSystemTime(2020, 12, 24, 18, 0), makeSystemTime(2026, 12, 1, 12, 0),
     makeSystemTime(2026, 12, 24, 18, 0)},
};

TEST_F(AlarmTest, NextLaunch)
{
    for (const NextLaunchCase& c : nextLaunchCases) {
        SCOPED_TRACE(c.name);
        // The clock comes first, because the constructor on the next line already compares the
        // start with the present time.
        clock.setLocal(c.now);
        Alarm alarm(c.start, c.periodicity, c.weekdays, true);
        if (c.storedNext) {
            // The one row that gets here stores 28 February for a start on the 31st. With the
            // clock at 1 March the result must be 31 March; stepping on from the stored date would
            // give 28 March and lose the original day for good.
            alarm.next_launch = *c.storedNext;
            alarm.computeNextLaunch();
        }
        EXPECT_EQ(timeText(c.expected), timeText(alarm.next_launch));
        EXPECT_EQ(c.stillActive, alarm.active);
    }
}

// A reminder left standing would go on deciding whether the alarm is due, ahead of the newly
// computed launch, so computing sets it back to zero.
TEST_F(AlarmTest, ComputingClearsTheReminder)
{
    clock.setLocal(makeSystemTime(2026, 3, 11, 9, 0));
    Alarm alarm(makeSystemTime(2026, 3, 10, 8, 0), 1, 0, true);
    alarm.remind = makeSystemTime(2026, 3, 11, 8, 30);
    alarm.computeNextLaunch();
    EXPECT_EQ(SYSTEMTIME{}, alarm.remind);
}

TEST_F(AlarmTest, StoredFormIsTheHexOfCompactXml)
{
    Alarm alarm;
    alarm.start = makeSystemTime(2026, 3, 16, 8, 0, 42);
    alarm.next_launch = makeSystemTime(2026, 3, 23, 8, 0);
    alarm.periodicity = 2;
    alarm.weekdays = 2;
    alarm.active = true;
    // Each date is the high and low half of a Windows file time, both written as signed 32-bit
    // numbers. The low half -483016704 stands for 3811950592; added to 31241498 times 2^32 it
    // gives the 100 ns steps from 1601 to 2026-03-16 08:00:00. The 42 seconds of the start are
    // thus gone before anything is read back. A date that is not set is written as 0&0.
    const std::wstring xml = L"<alarm><start_date>31241498&amp;-483016704</start_date>"
                             L"<next_date>31242907&amp;203030528</next_date><remind_date>0&amp;0</remind_date>"
                             L"<periodicity>2</periodicity><weekdays>2</weekdays><isactive>1</isactive></alarm>";
    EXPECT_EQ(xml, alarm.toXML());
    EXPECT_EQ(dataengine::toHexText(xml), alarm.toString());

    Alarm read(alarm.toString());
    EXPECT_EQ(timeText(makeSystemTime(2026, 3, 16, 8, 0)), timeText(read.start)); // the mask shows no seconds
    EXPECT_EQ(timeText(alarm.next_launch), timeText(read.next_launch));
    EXPECT_EQ(SYSTEMTIME{}, read.remind);
    EXPECT_EQ(2, read.periodicity);
    EXPECT_EQ(2, read.weekdays);
    EXPECT_TRUE(read.active);
}

TEST_F(AlarmTest, SecondsSurviveWhenTheMaskShowsThem)
{
    // The mask decides which parts of a time are stored, so it has to be in place before toString
    // runs.
    database.properties.time_mask = L"H:i:s";
    Alarm alarm;
    alarm.start = makeSystemTime(2026, 3, 16, 8, 0, 42);
    EXPECT_EQ(timeText(alarm.start), timeText(Alarm(alarm.toString()).start));
}

// A refused document doesn't leave the alarm as it was: periodicity and activity are cleared and
// the start becomes the present time. The alarm is filled with other values first so that this
// reset shows. Empty date elements are no reason to refuse, as the upper-case document at the end
// proves.
TEST_F(AlarmTest, ReadingRefusesIncompleteDocuments)
{
    clock.setLocal(makeSystemTime(2026, 1, 2, 3, 4));
    const struct {
        const char* name;
        std::wstring xml;
    } cases[] = {
        {"not XML", L"<alarm"},
        {"another root", L"<reminder><start_date>0&amp;0</start_date></reminder>"},
        {"missing weekdays",
         L"<alarm><start_date/><next_date/><remind_date/><periodicity>1</periodicity><isactive>1</isactive></alarm>"},
        {"lone sign", L"<alarm><start_date/><next_date/><remind_date/><periodicity>-</periodicity><weekdays>0</weekdays>"
                      L"<isactive>1</isactive></alarm>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Alarm alarm(makeSystemTime(2026, 5, 5, 5, 5), 3, 4, true);
        EXPECT_FALSE(alarm.fromXML(c.xml));
        EXPECT_EQ(0, alarm.periodicity);
        EXPECT_FALSE(alarm.active);
        EXPECT_EQ(timeText(makeSystemTime(2026, 1, 2, 3, 4)), timeText(alarm.start));
    }
    // Element names match in either case, a leading plus is accepted, and a number other than 0,
    // here 7, counts as active.
    Alarm upperCase;
    EXPECT_TRUE(upperCase.fromXML(L"<ALARM><start_date/><next_date/><remind_date/><periodicity>+4</periodicity>"
                                  L"<weekdays>0</weekdays><isactive>7</isactive></ALARM>"));
    EXPECT_EQ(4, upperCase.periodicity);
    EXPECT_TRUE(upperCase.active);
}

TEST_F(AlarmTest, TextThatIsNotHexIsTheResetAlarmWhenConstructed)
{
    Alarm alarm;
    // fromString lets the exception through, while the constructor given the same text catches it
    // and yields the reset alarm. Code that must tell damaged text from a fresh alarm has to call
    // fromString.
    EXPECT_THROW(alarm.fromString(L"not hex"), zrcrypt::ZRCryptException);
    clock.setLocal(makeSystemTime(2026, 7, 1, 12, 0));
    const Alarm fromGarbage(L"not hex");
    EXPECT_FALSE(fromGarbage.active);
    EXPECT_EQ(timeText(makeSystemTime(2026, 7, 1, 12, 0)), timeText(fromGarbage.start));
    EXPECT_TRUE(Alarm().fromString(L""));
}

TEST_F(AlarmTest, Validation)
{
    const SYSTEMTIME valid = makeSystemTime(2026, 3, 16, 8, 0);
    // Periodicity must lie between 0 and 4 even for an inactive alarm. A zero next launch is
    // refused just while the alarm is active, which is why the same dates fail with true and pass
    // with false.
    const struct {
        int periodicity;
        SYSTEMTIME start;
        SYSTEMTIME next;
        bool active;
        const wchar_t* message; // null: valid
    } cases[] = {
        {5, valid, valid, true, L"Periodicity is not selected!"},
        {-1, valid, valid, false, L"Periodicity is not selected!"},
        {0, SYSTEMTIME{}, valid, true, L"Either start date and/or start time values are invalid!"},
        {1, valid, SYSTEMTIME{}, true, L"Either next launch date and/or time values are invalid!"},
        {1, valid, SYSTEMTIME{}, false, nullptr},
        {4, valid, valid, true, nullptr},
    };
    for (const auto& c : cases) {
        Alarm alarm;
        alarm.periodicity = c.periodicity;
        alarm.start = c.start;
        alarm.next_launch = c.next;
        alarm.active = c.active;
        std::wstring message;
        EXPECT_EQ(c.message == nullptr, alarm.validate(&message));
        EXPECT_EQ(c.message ? c.message : L"", message);
        // The message is optional; passing null gives the same verdict without the text.
        EXPECT_EQ(c.message == nullptr, alarm.validate(nullptr));
    }
}

TEST_F(AlarmTest, Due)
{
    const SYSTEMTIME now = makeSystemTime(2026, 3, 16, 9, 0);
    // A reminder that is set takes the place of the launch in both directions: at 08:58 it makes
    // an alarm due whose launch is a day away, and at 09:02 it holds back one whose launch passed
    // at 08:00. The comparison includes the present minute. A launch on 30 February can't be
    // turned into a time and counts as not due.
    const struct {
        const char* name;
        bool active;
        SYSTEMTIME next;
        SYSTEMTIME remind;
        bool due;
    } cases[] = {
        {"passed launch", true, makeSystemTime(2026, 3, 16, 8, 0), SYSTEMTIME{}, true},
        {"launch now", true, now, SYSTEMTIME{}, true},
        {"future launch", true, makeSystemTime(2026, 3, 16, 10, 0), SYSTEMTIME{}, false},
        {"inactive", false, makeSystemTime(2026, 3, 16, 8, 0), SYSTEMTIME{}, false},
        {"passed reminder before a future launch", true, makeSystemTime(2026, 3, 17, 8, 0),
         makeSystemTime(2026, 3, 16, 8, 58), true},
        {"future reminder after a passed launch", true, makeSystemTime(2026, 3, 16, 8, 0),
         makeSystemTime(2026, 3, 16, 9, 2), false},
        {"launch that is no date", true, makeSystemTime(2026, 2, 30, 8, 0), SYSTEMTIME{}, false},
        {"zero launch", true, SYSTEMTIME{}, SYSTEMTIME{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Alarm alarm;
        alarm.active = c.active;
        alarm.next_launch = c.next;
        alarm.remind = c.remind;
        EXPECT_EQ(c.due, alarm.isDue(now));
    }
}

TEST_F(AlarmTest, Texts)
{
    Alarm alarm;
    alarm.start = makeSystemTime(2026, 3, 5, 7, 4);
    alarm.next_launch = makeSystemTime(2026, 3, 12, 7, 4);
    EXPECT_EQ(L"2026-3-5", alarm.getStartDateText());
    EXPECT_EQ(L"07:04", alarm.getStartTimeText());
    EXPECT_EQ(L"2026-3-12 07:04", alarm.getNextLaunchText());
    // The search text joins the start and the next launch, so a search can hit either date.
    EXPECT_EQ(L"2026-3-5 07:04 2026-3-12 07:04", alarm.getSearchText());
    EXPECT_EQ(L"Selected days of week", Alarm::getPeriodicityNames().at(2));
}

} // namespace
