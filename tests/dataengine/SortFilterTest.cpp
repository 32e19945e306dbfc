#include "ItemCollection.h"
#include "TestDatabase.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/SortFilterRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace dataengine;
using dataengine::test::ItemValues;
using dataengine::test::makeItem;

namespace {

using Posted = std::vector<std::pair<int, int>>;

SortCriteria fixedColumns(int column, bool ascending)
{
    SortCriteria criteria;
    criteria.column = column;
    criteria.ascending = ascending ? 1 : 0;
    criteria.columnCount = 4;
    return criteria;
}

SortCriteria fieldColumn(int column, int tabOrder, bool ascending)
{
    SortCriteria criteria;
    criteria.column = column;
    criteria.ascending = ascending ? 1 : 0;
    criteria.fieldColumns = 1;
    criteria.fieldKey = tabOrder;
    criteria.columnCount = 5; // three fields, the creation and the modification date
    return criteria;
}

// Every item of the samples, filed or not.
SearchData everything()
{
    SearchData search;
    search.cats_mask = zrcommon::ZRBitMask(std::wstring(L"111"));
    return search;
}

class SortFilterTest : public ::testing::Test {
protected:
    // sql_ids 1..6: types, titles, counts and creation days chosen so that every column has ties.
    void addSample()
    {
        const ItemValues values[] = {
            {L"Note", L"beta", L"10", 3, L"1"},   {L"task", L"Alpha", L"", 1, L"10"},
            {L"note", L"gamma", L"2", 3, L""},    {L"Task", L"alpha", L"10", 2, L"11"},
            {L"Note", L"Delta", L"-4", 5, L"1"},  {L"Task", L"beta", L"x", 4, L"100"},
        };
        for (const ItemValues& v : values)
            collection.add(makeItem(v));
    }

    bool run(const SortCriteria& sort, int flags = SortFilterRequest::SCAN_ALL, SearchData search = everything(),
             bool includeUncategorised = true)
    {
        SortFilterRequest request;
        request.sortCriteria = sort;
        request.searchData = std::move(search);
        request.flags = flags;
        request.includeUncategorised = includeUncategorised;
        return sortFilter.run(request, thread);
    }

    std::vector<int> rows() const
    {
        std::vector<int> ids;
        for (int row = 0; row < collection.result.getCount(); ++row)
            ids.push_back(collection.result.getId(row));
        return ids;
    }

    // What filing the ids one by one at their lower bound gives.
    std::vector<int> insertedOneByOne(const SortCriteria& sort, const std::vector<int>& ids)
    {
        SortedItemList list;
        list.begin(sort);
        for (int id : ids)
            list.insertInOrder(id, collection.lookup);
        list.rebuildIndex();
        return list.getIndex();
    }

    test::TestDatabase database;
    test::ItemCollection collection;
    zrcommon::ZRStopWatch stopWatch;
    zrcommon::ZRThread thread;
    Posted posted;
    int stopAt = -1;
    // One for every run, as the program has: what a run keeps for the next must not change its result.
    SortFilterRun sortFilter{collection.mutex, collection.items, collection.result, stopWatch,
                             [this](int percent, int done) {
                                 posted.emplace_back(percent, done);
                                 if (stopAt >= 0 && percent >= stopAt)
                                     thread.requestStop();
                             }};
};

TEST_F(SortFilterTest, EveryColumnAndDirectionGivesTheOrderOfInsertingOneByOne)
{
    addSample();
    const std::vector<int> all{1, 2, 3, 4, 5, 6};
    for (bool ascending : {true, false}) {
        const SortCriteria table[] = {
            fixedColumns(-1, ascending), fixedColumns(0, ascending), fixedColumns(1, ascending),
            fixedColumns(2, ascending),  fixedColumns(3, ascending), fixedColumns(7, ascending),
            fieldColumn(0, 0, ascending), fieldColumn(1, 1, ascending), fieldColumn(2, 2, ascending),
            fieldColumn(3, -1, ascending), fieldColumn(4, -1, ascending), fieldColumn(1, -1, ascending),
        };
        for (const SortCriteria& sort : table) {
            SCOPED_TRACE(testing::Message() << "column " << sort.column << " fields " << sort.fieldColumns
                                            << " ascending " << ascending);
            ASSERT_TRUE(run(sort));
            EXPECT_EQ(insertedOneByOne(sort, all), rows());
        }
    }
}

// Keys that share their first eight or sixteen bytes, letters outside ASCII, values that are no number or no
// date, and a column whose field holds another kind of value in another form.
TEST_F(SortFilterTest, EveryKindOfValueGivesTheOrderOfInsertingOneByOne)
{
    SYSTEMTIME day = fwktest::makeSystemTime(2026, 3, 14, 9);
    const std::wstring date = systemTimeToStoredDate(day);
    day.wYear = 1999;
    const std::wstring earlier = systemTimeToStoredDate(day);
    const std::vector<std::wstring> texts{
        L"Name 00012 of the sample text B", L"name 00012 of the sample text a", L"Name 00012 of the sample text A",
        L"Name 00012 of the sample", L"Name 00012 of t", L"Name 0001", L"", L"Zebra", L"\u00c4pfel vom Markt am Montag",
        L"\u00e4pfel vom Markt am Montag, frisch", L"apfel", L"Name 00012 of the sample text A",
    };
    struct Case {
        int type;
        int rep;
        std::vector<std::wstring> values;
    };
    const Case cases[] = {
        {TYPE_TEXT, REP_EDITBOX, texts},
        {TYPE_IMAGE, REP_IMAGE, texts},
        {TYPE_INTEGER, REP_EDITBOX, {L"10", L"-4", L"", L"x", L"2147483647", L"-2147483648", L"0", L"-0", L"10"}},
        {TYPE_FLOAT, REP_EDITBOX, {L"1.5", L"-0.0", L"0", L"", L"-2.25", L"1.5", L"n", L"100"}},
        {TYPE_DATE, REP_DATETIME, {date, L"", earlier, date, L"not a date", earlier}},
    };
    const RECT place{0, 0, 100, 20};
    const auto file = [&](int type, int rep, const std::wstring& value) {
        UserEntity item(L"Kind");
        item.defid = type;
        Field field = item.addField(L"Value", type, rep, STYLE_DESCRIPTION, place, false);
        field.value = value;
        item.updateField(field);
        item.refreshCaches(true);
        return collection.add(item);
    };
    const auto check = [&](const std::vector<int>& ids) {
        for (bool ascending : {true, false}) {
            const SortCriteria sort = fieldColumn(0, 0, ascending);
            ASSERT_TRUE(run(sort, SortFilterRequest::SCAN_ALL, SearchData(), true));
            EXPECT_EQ(insertedOneByOne(sort, ids), rows()) << "ascending " << ascending;
            // A second click on the column turns the order round.
            const SortCriteria turned = fieldColumn(0, 0, !ascending);
            const std::vector<int> before = rows();
            ASSERT_TRUE(run(turned, 0, SearchData(), true));
            EXPECT_EQ(insertedOneByOne(turned, before), rows()) << "turned from ascending " << ascending;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        collection.items.clear();
        std::vector<int> ids;
        for (const std::wstring& value : c.values)
            ids.push_back(file(c.type, c.rep, value));
        check(ids);
        if (c.type != TYPE_TEXT)
            continue;
        // The same column with numbers in some items.
        for (const wchar_t* value : {L"12", L"apple", L"", L"3"})
            ids.push_back(file(TYPE_INTEGER, REP_EDITBOX, value));
        check(ids);
    }
}

TEST_F(SortFilterTest, ColumnsOrderAsTheUserSeesThem)
{
    addSample();
    struct Case {
        SortCriteria sort;
        std::vector<int> rows;
    };
    const Case cases[] = {
        // Unsorted: the collection's order.
        {fixedColumns(-1, true), {1, 2, 3, 4, 5, 6}},
        // Type names ignoring case; equal types in reverse id order ascending, in id order descending.
        {fixedColumns(1, true), {5, 3, 1, 6, 4, 2}},
        {fixedColumns(1, false), {2, 4, 6, 1, 3, 5}},
        // Descriptions ignoring case.
        {fixedColumns(0, true), {4, 2, 6, 1, 5, 3}},
        // Creation dates, in both layouts.
        {fixedColumns(2, true), {2, 4, 3, 1, 6, 5}},
        {fieldColumn(3, -1, true), {2, 4, 3, 1, 6, 5}},
        // Modification dates run the other way.
        {fieldColumn(4, -1, true), {5, 6, 3, 1, 4, 2}},
        // Integers by value; values that are no number count as 0.
        {fieldColumn(1, 1, true), {5, 6, 2, 3, 4, 1}},
        {fieldColumn(1, 1, false), {1, 4, 3, 2, 6, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.sort.column << " ascending " << c.sort.ascending);
        ASSERT_TRUE(run(c.sort));
        EXPECT_EQ(c.rows, rows());
    }
}

TEST_F(SortFilterTest, ProgressCountsScannedItemsInStepsOfFive)
{
    EXPECT_TRUE(run(fixedColumns(-1, true)));
    EXPECT_EQ((Posted{{0, 0}, {0, 1}}), posted);

    for (int i = 0; i < 3; ++i)
        collection.add(makeItem({L"Note", L"n", L"", 1, L"1"}));
    posted.clear();
    // Only one of the three matches: the percentage counts every scanned item.
    SearchData exactlyN = everything();
    exactlyN.value = L"n";
    exactlyN.whole_word_only = exactlyN.match_case = true;
    EXPECT_TRUE(run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, exactlyN));
    EXPECT_EQ((Posted{{0, 0}, {100, 0}, {100, 1}}), posted);

    for (int i = 3; i < 40; ++i)
        collection.add(makeItem({L"Note", L"x", L"", 1, L"1"}));
    posted.clear();
    EXPECT_TRUE(run(fixedColumns(-1, true)));
    Posted expected{{0, 0}};
    for (int p = 5; p <= 100; p += 5)
        expected.emplace_back(p, 0);
    expected.emplace_back(100, 1);
    EXPECT_EQ(expected, posted);
    EXPECT_EQ(40, collection.result.getCount());
}

TEST_F(SortFilterTest, TheCategoryRuleFollowsTheSettingForUncategorisedItems)
{
    addSample(); // item 3 is filed under no category
    SearchData underSecond;
    underSecond.cats_mask = zrcommon::ZRBitMask(std::wstring(L"10"));
    run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, underSecond, false);
    EXPECT_EQ((std::vector<int>{2, 4}), rows());
    run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, underSecond, true);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), rows());

    // No category selected: only uncategorised items pass the category rule without the setting.
    run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, SearchData(), false);
    EXPECT_EQ((std::vector<int>{3}), rows());
}

TEST_F(SortFilterTest, ARecheckTestsOnlyThePreviousResultAndReordersIt)
{
    addSample();
    SearchData filed = everything();
    ASSERT_TRUE(run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, filed, false));
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6}), rows());

    filed.value = L"a";
    ASSERT_TRUE(run(fixedColumns(0, false), 0, filed, false));
    EXPECT_EQ((std::vector<int>{5, 1, 6, 2, 4}), rows());
    SearchData beta = everything();
    beta.value = L"BETA";
    ASSERT_TRUE(run(fixedColumns(0, false), 0, beta));
    // Item 3 would match "gamma"... but it was not in the result; of the rest only the betas stay.
    EXPECT_EQ((std::vector<int>{1, 6}), rows());
}

// A recheck meets the items in another order than the rows they held: equal keys still keep the rows' order.
TEST_F(SortFilterTest, ARecheckGivesTheOrderOfInsertingThePreviousRowsOneByOne)
{
    addSample();
    const SortCriteria table[] = {
        fixedColumns(-1, true), fixedColumns(0, false), fixedColumns(1, true),  fixedColumns(2, false),
        fixedColumns(3, true),  fieldColumn(1, 1, true), fieldColumn(2, 2, false), fieldColumn(4, -1, true),
    };
    for (const SortCriteria& first : table) {
        for (const SortCriteria& second : table) {
            SCOPED_TRACE(testing::Message() << "column " << first.column << " then " << second.column);
            ASSERT_TRUE(run(first));
            const std::vector<int> before = rows();
            ASSERT_TRUE(run(second, 0));
            EXPECT_EQ(insertedOneByOne(second, before), rows());
        }
    }
}

// Clicks on one column's header, each turning the order round, with ties in every column.
TEST_F(SortFilterTest, EachClickOnAColumnAgainGivesTheOrderOfInsertingThePreviousRowsOneByOne)
{
    addSample();
    const SortCriteria table[] = {
        fixedColumns(-1, true), fixedColumns(0, true),  fixedColumns(1, false),
        fixedColumns(2, true),  fieldColumn(1, 1, true), fieldColumn(4, -1, false),
    };
    for (SortCriteria sort : table) {
        SCOPED_TRACE(testing::Message() << "column " << sort.column << " fields " << sort.fieldColumns);
        ASSERT_TRUE(run(sort));
        for (int click = 0; click < 3; ++click) {
            sort.ascending = sort.ascending ? 0 : 1;
            const std::vector<int> before = rows();
            ASSERT_TRUE(run(sort, 0));
            EXPECT_EQ(insertedOneByOne(sort, before), rows()) << "click " << click;
        }
    }
}

TEST_F(SortFilterTest, AClickAfterAnItemChangedSortsByWhatTheItemsHoldNow)
{
    addSample();
    SortCriteria byDescription = fixedColumns(0, true);
    ASSERT_TRUE(run(byDescription));
    ASSERT_EQ((std::vector<int>{4, 2, 6, 1, 5, 3}), rows());

    UserEntity renamed(static_cast<const UserEntity&>(*collection.find(4)));
    Field title = *renamed.getFieldByTabOrder(0);
    title.value = L"zeta";
    renamed.updateField(title);
    renamed.refreshCaches(true);
    collection.items.set(&renamed);
    byDescription.ascending = 0;
    ASSERT_TRUE(run(byDescription, 0));
    EXPECT_EQ((std::vector<int>{4, 3, 5, 6, 1, 2}), rows());

    // Removed from the collection while the rows still hold it: the next run leaves it out.
    collection.items.erase(collection.find(5));
    byDescription.ascending = 1;
    ASSERT_TRUE(run(byDescription, 0));
    EXPECT_EQ((std::vector<int>{2, 1, 6, 3, 4}), rows());
}

// Whatever way an item's fields were changed before it was filed, and however long its description, the
// description column orders by what the filed item shows.
TEST_F(SortFilterTest, TheDescriptionColumnOrdersByWhatEachFiledItemShows)
{
    const std::wstring longText(300, L'a');
    for (const std::wstring& title : {std::wstring(L"b"), longText + L"c", longText + L"B", std::wstring(L"A")})
        collection.add(makeItem({L"Note", title, L"", 1, L""}));
    const SortCriteria byDescription = fixedColumns(0, true);
    ASSERT_TRUE(run(byDescription));
    ASSERT_EQ((std::vector<int>{4, 3, 2, 1}), rows());

    // Written straight into the fields, as an editor does, and filed with nothing else done.
    for (const auto& [sqlId, title] : {std::pair{1, std::wstring(L"0")}, std::pair{2, longText + L"A"}}) {
        UserEntity changed(static_cast<const UserEntity&>(*collection.find(sqlId)));
        changed.fields.at(0).value = title;
        collection.items.set(&changed);
    }
    ASSERT_TRUE(run(byDescription, 0));
    EXPECT_EQ((std::vector<int>{1, 4, 2, 3}), rows());
}

// A line break shows as one blank: a description of many of them, typed or chosen from a combo box, orders by
// what follows them.
TEST_F(SortFilterTest, ADescriptionOfManyLineBreaksOrdersByWhatFollowsThem)
{
    std::wstring lineBreaks;
    for (int n = 0; n < 200; ++n)
        lineBreaks += L"\r\n";
    for (const wchar_t* last : {L"b", L"a"})
        collection.add(makeItem({L"Note", lineBreaks + last, L"", 1, L""}));
    for (const wchar_t* last : {L"d", L"c"}) {
        UserEntity item = makeItem({L"Note", L"", L"", 1, L""});
        Field choice = item.addField(L"Choice", TYPE_TEXT, REP_COMBOBOX, STYLE_DESCRIPTION, RECT{0, 0, 100, 20}, false);
        ASSERT_TRUE(choice.editValueCollection().addValue(lineBreaks + last, TYPE_TEXT));
        choice.value = std::to_wstring(choice.value_collection().max_id);
        item.updateField(choice);
        item.refreshCaches(true);
        ASSERT_EQ(std::wstring(200, L' ') + last, item.getDescription());
        collection.add(item);
    }
    ASSERT_TRUE(run(fixedColumns(0, true)));
    EXPECT_EQ((std::vector<int>{2, 1, 4, 3}), rows());
}

// A run searches each entry of a list the items share once, and each item is answered by the entry it chooses: over
// several turns, with the search's case and whole-word rules.
TEST_F(SortFilterTest, ASearchFindsTheItemsWhoseChosenEntryMatches)
{
    UserEntity model = makeItem({L"Note", L"", L"", 1, L""});
    Field choice = model.addField(L"Choice", TYPE_TEXT, REP_COMBOBOX, 0, RECT{0, 0, 100, 20}, false);
    ASSERT_TRUE(choice.editValueCollection().addValue(L"Zebra crossing", TYPE_TEXT));
    ASSERT_TRUE(choice.editValueCollection().addValue(L"zebra", TYPE_TEXT));
    // sql_ids 1..600: the first entry, the second, none.
    for (int n = 0; n < 600; ++n) {
        UserEntity item(model);
        choice.value = n % 3 == 2 ? L"" : std::to_wstring(choice.value_collection().getValues().at(n % 3).id);
        item.updateField(choice);
        collection.add(item);
    }
    struct Case {
        const wchar_t* text;
        bool matchCase, wholeWord;
        std::vector<int> remainders; // of (sql_id - 1) % 3 among the rows
    };
    const Case cases[] = {
        {L"ZEBRA", false, false, {0, 1}},
        {L"Zebra", true, false, {0}},
        {L"zebra", false, true, {1}},
        {L"crossing", false, false, {0}},
        {L"quartz", false, false, {}},
    };
    for (const Case& c : cases) {
        SearchData search = everything();
        search.value = c.text;
        search.match_case = c.matchCase;
        search.whole_word_only = c.wholeWord;
        ASSERT_TRUE(run(fixedColumns(0, true), SortFilterRequest::SCAN_ALL, search));
        std::vector<int> expected;
        for (int id = 1; id <= 600; ++id)
            if (std::find(c.remainders.begin(), c.remainders.end(), (id - 1) % 3) != c.remainders.end())
                expected.push_back(id);
        std::vector<int> found = rows();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << c.text;
    }
}

TEST_F(SortFilterTest, AStoppedRunPostsNoEndAndTheNextRunScansAll)
{
    for (int i = 0; i < 600; ++i)
        collection.add(makeItem({L"Note", L"n", L"", 1, L"1"}));
    const SearchData anyCategory = everything();
    ASSERT_TRUE(run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, anyCategory));
    ASSERT_EQ(600, collection.result.getCount());

    // A stopped re-check keeps the previous rows.
    stopAt = 5;
    posted.clear();
    EXPECT_FALSE(run(fixedColumns(-1, true), 0, anyCategory));
    EXPECT_NE(1, posted.back().second);
    EXPECT_EQ(600, collection.result.getCount());

    // A stopped full scan leaves no rows.
    thread.terminate(false, false);
    posted.clear();
    EXPECT_FALSE(run(fixedColumns(-1, true), SortFilterRequest::SCAN_ALL, anyCategory));
    EXPECT_EQ(0, collection.result.getCount());
    thread.threadKilled();

    // The next run was asked for a re-check of nothing, but scans all because the last one was stopped.
    thread.terminate(false, false);
    stopAt = -1;
    EXPECT_TRUE(run(fixedColumns(-1, true), 0, anyCategory));
    EXPECT_EQ(600, collection.result.getCount());
}

TEST_F(SortFilterTest, AStoredItemJoinsLeavesOrKeepsItsPlace)
{
    addSample();
    const SortCriteria byTitle = fixedColumns(0, true);
    collection.update(*collection.find(1), false); // no result list yet: nothing
    EXPECT_EQ(0, collection.result.getCount());

    SearchData betas = everything();
    betas.value = L"beta";
    betas.whole_word_only = true;
    ASSERT_TRUE(run(byTitle, SortFilterRequest::SCAN_ALL, betas));
    EXPECT_EQ((std::vector<int>{6, 1}), rows());

    const int added = collection.add(makeItem({L"Note", L"Aardvark", L"", 1, L"1"}));
    collection.update(*collection.find(added), false);
    collection.update(*collection.find(6), false);
    EXPECT_EQ((std::vector<int>{added, 6, 1}), rows());
    collection.update(*collection.find(1), true);
    EXPECT_EQ((std::vector<int>{added, 6}), rows());
    EXPECT_EQ(0, collection.result.getId(2));
}

} // namespace
