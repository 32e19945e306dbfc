/*
 * Checks the tables that translate field codes into names, and the value types and window style
 * that belong to each representation. The death test looks at the tables before and after filling,
 * which works only in a process where nothing has filled them yet. The other tests share one
 * filled set of tables and only read from it.
 */
#include <gtest/gtest.h>

#include "dataengine/FieldTypes.h"

using namespace dataengine;
using namespace zrplatform;

namespace {

// The name tables are process-wide and filled once; this check needs a process of its own.
TEST(FieldTypesDeathTest, TablesAreEmptyUntilFilledAndTheSearchListGrowsOnEveryCall)
{
    // This style runs the test program afresh for the child instead of continuing from a fork, so
    // the child starts with empty tables whatever ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool emptyBefore = getRepresentationName(REP_LABEL).empty() && getValueTypeNames().empty() &&
                               getAlignmentNames().empty() && getSearchValueTypes().empty();
            initFieldTypeNames();
            initFieldTypeNames();
            bool namesOnce = getValueTypeNames().size() == 9 && getRepresentationNames().size() == 7;
            bool listTwice = getSearchValueTypes().size() == 12;
            std::exit(emptyBefore && namesOnce && listTwice ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

class FieldTypes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The guard matters because a second fill would append to the search list and give 12
        // entries instead of the six expected below.
        if (getRepresentationNames().empty())
            initFieldTypeNames();
    }
};

TEST_F(FieldTypes, NamesOfTheCodes)
{
    // Code 3 has the bits of Label and EditBox together but gets no name, so the lookup goes by
    // the exact code and not by bits.
    const std::pair<int, const wchar_t*> representations[] = {
        {1, L"Label"}, {2, L"EditBox"}, {32, L"Image"}, {64, L"Alarm"},
        {128, L"File"}, {256, L"ComboBox"}, {512, L"Date/time"}, {0, L""}, {3, L""},
    };
    for (const auto& [code, name] : representations)
        EXPECT_EQ(getRepresentationName(code), name) << code;

    const std::map<int, std::wstring> valueTypes = {
        {0, L"all"}, {1, L"text"}, {2, L"integer"}, {4, L"float"}, {16, L"date"},
        {32, L"date/time"}, {64, L"image"}, {256, L"alarm"}, {512, L"file"},
    };
    EXPECT_EQ(getValueTypeNames(), valueTypes);

    const std::map<int, std::wstring> alignments = {{0, L"Left"}, {1, L"Right"}, {2, L"Center"}};
    EXPECT_EQ(getAlignmentNames(), alignments);
    EXPECT_EQ(getSearchValueTypes(), (std::vector<int>{0, 1, 2, 4, 16, 32}));
}

TEST_F(FieldTypes, AllowedValueTypesAndControlStylePerRepresentation)
{
    const DWORD plain = WS_CHILD | WS_VISIBLE;
    const DWORD tabbed = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    struct Case {
        int representation;
        int allowed;
        DWORD style;
    };
    // The allowed types are a bit mask of the type codes: 55 = 1 + 2 + 4 + 16 + 32 stands for
    // text, integer, float, date and date/time, and 48 = 16 + 32 for the two date types. The
    // unknown representation 0 allows nothing but still gets a style.
    const Case cases[] = {
        {REP_LABEL, 1, plain},
        {REP_EDITBOX, 55, tabbed | WS_BORDER},
        {REP_COMBOBOX, 55, tabbed},
        {REP_IMAGE, 64, tabbed},
        {REP_ALARM, 256, tabbed},
        {REP_FILE, 512, plain},
        {REP_DATETIME, 48, tabbed},
        {0, 0, tabbed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getAllowedValueTypes(c.representation), c.allowed) << c.representation;
        EXPECT_EQ(getWindowStyle(c.representation), c.style) << c.representation;
    }
}

} // namespace
