/*
 * Checks a map from integer keys to fields that iterates in ascending key order and holds each key
 * once. Most tests edit a map and compare its walk, a list of "key:name" strings, so order, keys
 * and contents are checked together. Where a key is added twice, the field that came first stays,
 * whether it came by emplace, by a batch insert or from the initializer list.
 */
#include "dataengine/FieldMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace dataengine;

namespace {

// Fields made here differ in name alone, so a name is enough to tell which one the map kept.
Field named(const wchar_t* name)
{
    Field field;
    field.setName(name);
    return field;
}

// The map as a caller walks it: "key:name" in iteration order.
std::vector<std::wstring> walk(const FieldMap& map)
{
    std::vector<std::wstring> seen;
    for (const auto& [orderId, field] : map)
        seen.push_back(std::to_wstring(orderId) + L":" + field.name());
    return seen;
}

} // namespace

TEST(FieldMapTest, EditsKeepTheKeysAscendingAndUnique)
{
    // emplace adds, index ([]) inserts a default field or names the one there, erase removes.
    enum class Op { emplace, index, erase };
    // A null name leaves the field of an index step unnamed; an erase step does not read it.
    struct Step {
        Op op;
        int key;
        const wchar_t* name;
    };
    // In "index inserts in place" the map holds 1 and 5; index 3 adds an unnamed field between
    // them, seen as "3:", and index 0 goes to the front. In "erase" the absent key 9 changes
    // nothing, and key 2 returns to its place between 1 and 3.
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::wstring> expected;
    } cases[] = {
        {"out of order", {{Op::emplace, 5, L"e"}, {Op::emplace, 1, L"a"}, {Op::emplace, 3, L"c"}}, {L"1:a", L"3:c", L"5:e"}},
        {"emplace keeps the first", {{Op::emplace, 2, L"first"}, {Op::emplace, 1, L"a"}, {Op::emplace, 2, L"second"}},
         {L"1:a", L"2:first"}},
        {"index inserts in place",
         {{Op::emplace, 1, L"a"}, {Op::emplace, 5, L"e"}, {Op::index, 3, nullptr}, {Op::index, 0, L"z"}},
         {L"0:z", L"1:a", L"3:", L"5:e"}},
        {"index reaches the existing field", {{Op::emplace, 2, L"a"}, {Op::emplace, 4, L"d"}, {Op::index, 2, L"b"}},
         {L"2:b", L"4:d"}},
        {"erase", {{Op::emplace, 1, L"a"}, {Op::emplace, 2, L"b"}, {Op::emplace, 3, L"c"}, {Op::erase, 2, nullptr},
                   {Op::erase, 9, nullptr}, {Op::emplace, 2, L"again"}},
         {L"1:a", L"2:again", L"3:c"}},
        {"negative keys first", {{Op::emplace, 0, L"a"}, {Op::emplace, -1, L"m"}}, {L"-1:m", L"0:a"}},
    };
    for (const auto& c : cases) {
        FieldMap map;
        for (const Step& step : c.steps) {
            if (step.op == Op::emplace) {
                map.emplace(step.key, named(step.name));
            } else if (step.op == Op::index) {
                // The lookup itself inserts a missing key, so it is made even when there is no
                // name to set.
                Field& field = map[step.key];
                if (step.name)
                    field.setName(step.name);
            } else {
                map.erase(step.key);
            }
        }
        // The case's text is printed on failure, as all cases share these two checks.
        EXPECT_EQ(c.expected, walk(map)) << c.what;
        EXPECT_EQ(c.expected.size(), map.size()) << c.what;
    }
}

TEST(FieldMapTest, InsertOfManyIsEmplaceOfEachInTurn)
{
    FieldMap map{{4, named(L"here")}};
    FieldMap::Entries read;
    for (const auto& [key, name] : std::vector<std::pair<int, const wchar_t*>>{
             {9, L"i"}, {4, L"taken"}, {1, L"a"}, {9, L"again"}, {-2, L"m"}})
        read.emplace_back(key, named(name));
    // Five entries go in and three are added: 4 is already in the map, and the second 9 loses to
    // the first. Entries with equal keys must therefore keep their order of arrival while the
    // batch is sorted in.
    map.insert(std::move(read));
    EXPECT_EQ((std::vector<std::wstring>{L"-2:m", L"1:a", L"4:here", L"9:i"}), walk(map));
}

TEST(FieldMapTest, LookupsAndWhatEditsAnswer)
{
    FieldMap map{{7, named(L"g")}, {2, named(L"b")}, {7, named(L"later")}};
    EXPECT_EQ((std::vector<std::wstring>{L"2:b", L"7:g"}), walk(map)) << "the first of two keys is kept";
    // The last entry in iteration order is the one with the largest key.
    EXPECT_EQ(L"g", map.rbegin()->second.name());

    const FieldMap& constant = map;
    EXPECT_EQ(L"b", constant.at(2).name());
    // Unlike the index operator, at throws for a missing key and adds nothing, on a constant map
    // and on a changeable one.
    EXPECT_THROW(constant.at(3), std::out_of_range);
    EXPECT_THROW(map.at(8), std::out_of_range);
    EXPECT_EQ(constant.end(), constant.find(3));
    EXPECT_EQ(1u, map.count(7));
    EXPECT_EQ(0u, map.count(1));

    // The iterator points to the entry already there when nothing was inserted, so the caller
    // reaches the kept field either way.
    const auto [kept, keptInserted] = map.emplace(2, named(L"other"));
    EXPECT_FALSE(keptInserted);
    EXPECT_EQ(L"b", kept->second.name());
    const auto [added, addedInserted] = map.emplace(4, named(L"d"));
    EXPECT_TRUE(addedInserted);
    EXPECT_EQ(4, added->first);

    EXPECT_EQ(1u, map.erase(2));
    EXPECT_EQ(0u, map.erase(2));
    // Erasing by iterator returns the entry after the removed one: with 2 already gone, 7 follows
    // 4.
    const auto next = map.erase(map.find(4));
    EXPECT_EQ(7, next->first);
    EXPECT_EQ((std::vector<std::wstring>{L"7:g"}), walk(map));
    map.clear();
    EXPECT_TRUE(map.empty());
}

TEST(FieldMapTest, EqualityComparesKeysAndFields)
{
    const FieldMap map{{1, named(L"a")}, {2, named(L"b")}};
    EXPECT_TRUE(map == (FieldMap{{2, named(L"b")}, {1, named(L"a")}})) << "insertion order does not count";
    EXPECT_FALSE(map == (FieldMap{{1, named(L"a")}, {2, named(L"c")}}));
    // Same names and size, but key 3 in place of 2, so the keys must be compared as well as the
    // fields.
    EXPECT_FALSE(map == (FieldMap{{1, named(L"a")}, {3, named(L"b")}}));
    EXPECT_FALSE(map == (FieldMap{{1, named(L"a")}}));
}
