/*
 * Exercises the one-letter date and time masks in both directions: times to text, text to times,
 * and the system's own pictures to masks. The tables show which letters pad, how many digits a
 * field takes and what is refused. Parsed records are compared through describe, weekday included,
 * so parsing has to work out the day of the week as well.
 */
#include "common/DateTimeMasks.h"
#include "common/ZRException.h"

#include "tests/support/SystemTimes.h"

#include <gtest/gtest.h>

using namespace zrcommon;

namespace {

using fwktest::describe;

// The weekday counts from 0 for Sunday and is stored as given, not derived from the date. A case
// that expects a parsed result must therefore name the right one, such as 4 for Thursday, 5 March
// 2009.
SYSTEMTIME at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int dayOfWeek = 0)
{
    SYSTEMTIME time = fwktest::makeSystemTime(year, month, day, hour, minute, second);
    time.wDayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    return time;
}

} // namespace

TEST(DateTimeMasks, FormatWritesEachLetterAsItsPart)
{
    struct Case { std::wstring mask; SYSTEMTIME time; std::wstring text; };
    const SYSTEMTIME march5 = at(2009, 3, 5, 7, 4, 9);
    // Lower-case m and d are written without a leading zero, M and D with two digits, so 5 March
    // is "2009-3-5" or "20090305". The hour h runs from 12 through 11: 0:30 is 12:30 AM and 13:05
    // is 01:05 PM. One unknown letter empties the whole result instead of leaving a partial text.
    const Case cases[] = {
        {L"Y-m-d H:i", march5, L"2009-3-5 07:04"},
        {L"D.M.y", march5, L"05.03.09"},
        {L"YmdHis", march5, L"200935070409"},
        {L"Ymd_His", at(2009, 11, 25, 7, 4, 9), L"20091125_070409"},
        {L"YMDHis", march5, L"20090305070409"},
        {L"d/m/Y", at(2009, 11, 25), L"25/11/2009"},
        {L"Y y", at(805, 1, 1), L"0805 05"},
        {L"y", at(5, 1, 1), L"05"},
        {L"h:i t", at(2009, 3, 5, 0, 30), L"12:30 AM"},
        {L"h:i t", at(2009, 3, 5, 11, 59), L"11:59 AM"},
        {L"h:i t", at(2009, 3, 5, 12, 30), L"12:30 PM"},
        {L"h:i t", at(2009, 3, 5, 13, 5), L"01:05 PM"},
        {L"h:i t", at(2009, 3, 5, 23, 0), L"11:00 PM"},
        {L"Y-mQ", march5, L""},
        {L"", march5, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(c.mask, c.time), c.text) << c.mask;
}

TEST(DateTimeMasks, ParseReadsValidDatesAndRefusesEverythingElse)
{
    struct Case { std::wstring text; std::wstring mask; bool ok; SYSTEMTIME time; };
    // When reading, m and d take one or two digits, while M, D and H insist on two: "2009-03-5"
    // fails under Y-M-D. Years start at 1600, and 29 February follows the century rule, so 2000
    // has it and 1900 does not. With t, 12:30 AM becomes 0:30 and 00:30 PM becomes 12:30, but
    // 13:00 PM is refused. A mask of time fields alone fails.
    const Case cases[] = {
        {L"2009-3-5", L"Y-m-d", true, at(2009, 3, 5, 0, 0, 0, 4)},
        {L"2009-03-05", L"Y-m-d", true, at(2009, 3, 5, 0, 0, 0, 4)},
        {L"2009-10-25", L"Y-m-d", true, at(2009, 10, 25, 0, 0, 0, 0)},
        {L"5-3-2009 7:04", L"d-m-Y H:i", false, {}},
        {L"05-03-2009 07:04", L"D-M-Y H:i", true, at(2009, 3, 5, 7, 4, 0, 4)},
        {L"20090305070409", L"YmdHis", true, at(2009, 3, 5, 7, 4, 9, 4)},
        {L"20090305_070409", L"Ymd_His", true, at(2009, 3, 5, 7, 4, 9, 4)},
        {L"09-01-01", L"y-M-D", true, at(2009, 1, 1, 0, 0, 0, 4)},
        {L"2008-02-29", L"Y-M-D", true, at(2008, 2, 29, 0, 0, 0, 5)},
        {L"2000-02-29", L"Y-M-D", true, at(2000, 2, 29, 0, 0, 0, 2)},
        {L"1600-01-01", L"Y-M-D", true, at(1600, 1, 1, 0, 0, 0, 6)},
        {L"2009-02-29", L"Y-M-D", false, {}},
        {L"1900-02-29", L"Y-M-D", false, {}},
        {L"2009-02-30", L"Y-M-D", false, {}},
        {L"2009-04-31", L"Y-M-D", false, {}},
        {L"1599-01-01", L"Y-M-D", false, {}},
        {L"2009-13-01", L"Y-m-D", false, {}},
        {L"2009-3-5 ", L"Y-m-d", false, {}},
        {L"2009-3-", L"Y-m-d", false, {}},
        {L"", L"Y-m-d", false, {}},
        {L"2009/03/05", L"Y-M-D", false, {}},
        {L"2009-03-5", L"Y-M-D", false, {}},
        {L"2009-+3-05", L"Y-m-D", false, {}},
        {L"2009- 3-05", L"Y-m-D", false, {}},
        {L"2009-03-05 24:00", L"Y-M-D H:i", false, {}},
        {L"2009-03-05 23:59", L"Y-M-D H:i", true, at(2009, 3, 5, 23, 59, 0, 4)},
        {L"2009-03-05 23:60", L"Y-M-D H:i", false, {}},
        {L"2009-03-05 12:30 AM", L"Y-M-D h:i t", true, at(2009, 3, 5, 0, 30, 0, 4)},
        {L"2009-03-05 12:30 pm", L"Y-M-D h:i t", true, at(2009, 3, 5, 12, 30, 0, 4)},
        {L"2009-03-05 00:30 PM", L"Y-M-D h:i t", true, at(2009, 3, 5, 12, 30, 0, 4)},
        {L"2009-03-05 11:00 PM", L"Y-M-D h:i t", true, at(2009, 3, 5, 23, 0, 0, 4)},
        {L"2009-03-05 01:00 am", L"Y-M-D h:i t", true, at(2009, 3, 5, 1, 0, 0, 4)},
        {L"2009-03-05 13:00 PM", L"Y-M-D h:i t", false, {}},
        {L"2009-03-05 12:30 XM", L"Y-M-D h:i t", false, {}},
        {L"2009-03-05 12:30 P", L"Y-M-D h:i t", false, {}},
        {L"12:30", L"H:i", false, {}},
    };
    for (const auto& c : cases) {
        // Filled with ones beforehand, so that a refused text must be seen to reset the record and
        // not merely leave it alone.
        SYSTEMTIME read = at(1, 1, 1, 1, 1, 1, 1);
        EXPECT_EQ(parseDateTime(c.text, c.mask, &read), c.ok) << c.text << L" / " << c.mask;
        EXPECT_EQ(describe(read), describe(c.time)) << c.text << L" / " << c.mask;
        // The target may be null; the call then only tells whether the text is valid.
        EXPECT_EQ(parseDateTime(c.text, c.mask, nullptr), c.ok) << c.text;
    }
}

TEST(DateTimeMasks, FormattedTimesParseBackWithTheSameMask)
{
    // Each mask has to keep everything the times hold. The run-together ones use M and D, since m
    // and d would drop zeros and blur the borders between fields, and h appears only with t,
    // without which noon and midnight look alike.
    const std::wstring masks[] = {L"Y-m-d H:i:s", L"d-m-Y h:i:s t", L"D.M.Y H:i:s", L"YMDHis", L"YMD_His",
                                  L"m/d/Y h:i:s t", L"y-M-D H:i:s"};
    const SYSTEMTIME times[] = {at(2009, 3, 5, 0, 0, 0, 4), at(2009, 3, 5, 0, 59, 59, 4), at(2009, 3, 5, 12, 0, 0, 4),
                                at(2009, 3, 5, 12, 1, 2, 4), at(2024, 12, 31, 23, 59, 59, 2), at(2001, 1, 1, 11, 59, 0, 1)};
    for (const auto& mask : masks) {
        for (const auto& time : times) {
            const std::wstring text = formatDateTime(mask, time);
            SYSTEMTIME read;
            ASSERT_TRUE(parseDateTime(text, mask, &read)) << mask << L" " << text;
            EXPECT_EQ(describe(read), describe(time)) << mask << L" " << text;
        }
    }
}

// A faulty mask throws, while text that does not fit a good mask only returns false.
TEST(DateTimeMasks, ParseRefusesBadMasks)
{
    const auto messageOf = [](const std::wstring& text, const std::wstring& mask) {
        try {
            parseDateTime(text, mask, nullptr);
        } catch (const ZRException& e) {
            return e.message;
        }
        return std::wstring(L"<no exception>");
    };
    EXPECT_EQ(messageOf(L"2009", L""), L"Date/time mask is empty!");
    EXPECT_EQ(messageOf(L"2009-1", L"Y-X"), L"Date/time convertion error!!!");
    // The bad letter is reached only after the fields before it were read.
    EXPECT_EQ(messageOf(L"20x9-1", L"Y-X"), L"<no exception>");
}

// One call handles one field: it removes the letter from the front of the mask and the matching
// characters from the value. Separators stay, here "-Y" and "-2009", for the caller to deal with.
TEST(DateTimeMasks, ParseMaskFieldConsumesWhatItReads)
{
    std::wstring mask = L"d-Y";
    std::wstring value = L"5-2009";
    EXPECT_TRUE(parseMaskField(mask, value, nullptr));
    EXPECT_EQ(mask, L"-Y");
    EXPECT_EQ(value, L"-2009");

    SYSTEMTIME time;
    // The t field corrects the hour already in the record, 9 to 21 for "pm", so the hour has to be
    // there before it.
    time.wHour = 9;
    mask = L"t";
    value = L"pm!";
    EXPECT_TRUE(parseMaskField(mask, value, &time));
    EXPECT_EQ(time.wHour, 21);
    EXPECT_EQ(value, L"!");
}

TEST(DateTimeMasks, SystemPicturesBecomeMasks)
{
    struct Case { std::wstring picture; bool ok; std::wstring mask; };
    // The length of a run picks the letter: M becomes m and MM becomes M. A lone H is refused
    // because the mask's H is written with two digits. Day and month names, quoted text and runs
    // of a wrong length are refused too.
    const Case cases[] = {
        {L"M/d/yyyy", true, L"m/d/Y"},
        {L"dd.MM.yyyy", true, L"D.M.Y"},
        {L"yy-MM-dd", true, L"y-M-D"},
        {L"h:mm:ss tt", true, L"h:i:s t"},
        {L"hh:mm tt", true, L"h:i t"},
        {L"HH:mm:ss", true, L"H:i:s"},
        {L"", true, L""},
        {L"H:mm", false, L""},
        {L"dddd, MMMM d, yyyy", false, L""},
        {L"ddd dd.MM.yyyy", false, L""},
        {L"dd MMM yyyy", false, L""},
        {L"yyyyy-MM-dd", false, L""},
        {L"dd 'de' MMMM", false, L""},
        {L"HH.mm't'", false, L""},
        {L"hhh:mm", false, L""},
    };
    for (const auto& c : cases) {
        // Starts with old content, since a refused picture must leave the mask empty.
        std::wstring mask = L"stale";
        EXPECT_EQ(systemFormatToMask(c.picture, mask), c.ok) << c.picture;
        EXPECT_EQ(mask, c.mask) << c.picture;
    }
}
