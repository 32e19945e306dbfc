/*
 * Checks the conversions between points in time, their stored text, display masks and hex text,
 * along with the opening of links and the masks derived from the system locale. The tests run
 * cases through a helper and, where there is one, through its inverse as well. The locale tests
 * install a test locale, which their fixture removes after each test so that later tests do not
 * see it.
 */
#include <gtest/gtest.h>

#include "ValueTestDatabase.h"
#include "TestServices.h"
#include "common/UTF8Conversion.h"
#include "dataengine/ProgramHelpers.h"

using namespace dataengine;

namespace {

using enginetest::makeSystemTime;
using enginetest::timeText;

// The stored text is the high and low 32 bits of a FILETIME, as signed decimal numbers joined by
// an ampersand. One second is 10,000,000 units of 100 ns, so going from 07:04:00 to 07:04:01 moves
// the low half from -1894158336 to -1884158336.
TEST(StoredDate, StoredTextOfAPointInTimeAndBack)
{
    struct Case {
        SYSTEMTIME time;
        const wchar_t* stored;
    };
    const Case cases[] = {
        {makeSystemTime(2009, 3, 5, 7, 4, 0), L"29990240&-1894158336"},
        {makeSystemTime(2009, 3, 5, 7, 4, 1), L"29990240&-1884158336"},
        {makeSystemTime(2009, 3, 5, 0, 0, 0), L"29990181&1403879424"},
        {makeSystemTime(1999, 12, 31, 23, 59, 59), L"29316075&617916800"},
        {makeSystemTime(2026, 12, 14, 9, 30, 0), L"31296429&-1331553280"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemTimeToStoredDate(c.time), c.stored);
        EXPECT_EQ(timeText(storedDateToSystemTime(c.stored)), timeText(c.time)) << zrcommon::toUTF8(c.stored);
    }
}

TEST(StoredDate, NoDateUnlessBothHalvesAreNumbersAndTheHighHalfIsNotZero)
{
    // The very first FILETIME gives two zero halves, and that text reads back as no date because
    // its high half is zero.
    EXPECT_EQ(systemTimeToStoredDate(makeSystemTime(1601, 1, 1, 0, 0, 0)), L"0&0");
    const wchar_t* const noDate[] = {L"", L"123", L"&5", L"5&", L"a&1", L"1&b", L"-&1", L"1&+", L"0&0", L"0&5", L"1 &2"};
    for (const wchar_t* stored : noDate)
        EXPECT_EQ(storedDateToSystemTime(stored), SYSTEMTIME()) << zrcommon::toUTF8(stored);
    EXPECT_EQ(storedDateToText(L"0&5", L"Y-M-D"), L"");

    // A point in time whose low half is zero is a date like any other.
    const SYSTEMTIME exact = makeSystemTime(2026, 4, 27, 14, 13, 20);
    EXPECT_EQ(systemTimeToStoredDate(exact), L"31250000&0");
    EXPECT_EQ(timeText(storedDateToSystemTime(L"31250000&0")), timeText(exact));
}

TEST(StoredDate, FromAndToTextInAMask)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* mask;
        const wchar_t* stored;
        const wchar_t* shown;
    };
    // A mask without a time stores midnight, hence the same halves as 2009-03-05 00:00:00 above.
    // Empty text stays empty, while text that does not fit the mask becomes 0&0, which shows as
    // nothing.
    const Case cases[] = {
        {L"2009-3-5 07:04", L"Y-m-d H:i", L"29990240&-1894158336", L"2009-3-5 07:04"},
        {L"05.03.2009", L"D.M.Y", L"29990181&1403879424", L"05.03.2009"},
        {L"", L"Y-m-d", L"", L""},
        {L"5 March 2009", L"Y-m-d", L"0&0", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedDateFromText(c.text, c.mask), c.stored) << zrcommon::toUTF8(c.text);
        EXPECT_EQ(storedDateToText(c.stored, c.mask), c.shown) << zrcommon::toUTF8(c.text);
    }
}

TEST(HexText, TwoUpperCaseDigitsPerUtf8Byte)
{
    // One character each of one, two, three and four UTF-8 bytes: 41, C3A9, E282AC and F09F9880.
    const std::wstring text = L"A\u00E9\u20AC\U0001F600";
    EXPECT_EQ(toHexText(text), L"41C3A9E282ACF09F9880");
    EXPECT_EQ(fromHexText(L"41C3A9E282ACF09F9880"), text);
    EXPECT_EQ(fromHexText(L"41c3a9"), L"A\u00E9");
    EXPECT_EQ(toHexText(L""), L"");
}

TEST(OpenLinks, OnlyWebAndMailLinksOpenOneByOne)
{
    test::TestServices services;
    openLinks({L"http://a.example/x", L"HTTPS://b.example", L"www.c.example,", L"mailto:x@y.example;z@y.example",
               L"file:///etc/passwd", L"javascript:alert(1)", L"ftp://d.example", L"c.example", L""});
    const std::vector<std::wstring> expected = {L"http://a.example/x", L"HTTPS://b.example",
                                                L"http://www.c.example,", L"mailto:x@y.example;z@y.example"};
    EXPECT_EQ(services.opened, expected);
}

class SystemMasks : public testing::Test {
protected:
    void TearDown() override { test::TestLocale::uninstall(); }
};

TEST_F(SystemMasks, BothPicturesMustConvertToMasks)
{
    struct Case {
        const wchar_t* date;
        const wchar_t* time;
        bool converts;
        const wchar_t* dateMask;
        const wchar_t* timeMask;
    };
    const Case cases[] = {
        {L"dd.MM.yyyy", L"HH:mm", true, L"D.M.Y", L"H:i"},
        {L"M/d/yyyy", L"h:mm:ss tt", true, L"m/d/Y", L"h:i:s t"},
        {L"dddd, MMMM d", L"HH:mm", false, L"", L""},
        {L"dd.MM.yyyy", L"H:mm", false, L"", L""},
        {L"", L"HH:mm", false, L"", L""},
    };
    for (const Case& c : cases) {
        test::TestLocale::install(c.date, c.time);
        // Preset to a non-empty text to show that a failed conversion empties both masks, even if
        // one picture alone would convert.
        std::wstring dateMask = L"old";
        std::wstring timeMask = L"old";
        EXPECT_EQ(getSystemDateTimeMasks(&dateMask, &timeMask), c.converts) << zrcommon::toUTF8(c.date);
        EXPECT_EQ(dateMask, c.dateMask);
        EXPECT_EQ(timeMask, c.timeMask);
        EXPECT_EQ(getSystemDateTimeMasks(nullptr, nullptr), c.converts);
    }
}

TEST_F(SystemMasks, CurrentDateAndTimeInTheMasksInForce)
{
    enginetest::FixedClock clock;
    clock.setLocal(makeSystemTime(2009, 3, 5, 7, 4, 0));
    test::TestLocale::install(L"dd.MM.yyyy", L"h:mm tt");
    test::TestDatabase database;
    database.properties.setUseSystemDateTimeFormat(false);
    EXPECT_EQ(getCurrentDateText(), L"2009-3-5");
    EXPECT_EQ(getCurrentTimeText(), L"07:04");
    // The locale's h:mm tt becomes h:i t, which pads the hour to two digits.
    database.properties.setUseSystemDateTimeFormat(true);
    EXPECT_EQ(getCurrentDateText(), L"05.03.2009");
    EXPECT_EQ(getCurrentTimeText(), L"07:04 AM");
}

} // namespace
