/*
 * Tests a tree of categories in which every node is found by a bit mask and points to its parent
 * by the parent's mask. The fixtures build on each other: the first supplies the owner, which
 * holds the next free mask and the icons, together with the id counters, and the second adds an
 * empty tree to edit. The tree hands out copies, so a changed copy takes effect only when it is
 * stored, and the tests look a category up again to see its present state. A tree must be
 * initialized with the counters before it is used. The tests at the end cover the XML forms and
 * the change record.
 */
#include "dataengine/Categories.h"

#include "RecordTestDatabase.h"
#include "TestServices.h"
#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "dataengine/CategoriesOwner.h"
#include "dataengine/CategoryChange.h"
#include "dataengine/ValueParsing.h"
#include "dataengine/Properties.h"
#include "dataengine/ResourceItems.h"
#include "dataengine/UserEntity.h"
#include "zrdb/ZRMaxIDDataSet.h"

#include <gtest/gtest.h>

using namespace dataengine;
using zrcommon::ZRBitMask;

namespace {

// The text is a binary number with the lowest bit on the right, so L"100" is the third bit. Any
// other character makes the constructor throw, which ReadingRules checks with a "2".
ZRBitMask mask(const wchar_t* text)
{
    return ZRBitMask(std::wstring(text));
}

// The database around the categories: properties that hand out masks, and the icons.
class Owner : public CategoriesOwner {
public:
    // Each call returns a fresh read-only copy. What a caller already holds does not follow later
    // changes, and a new max_mask reaches the owner only through setProperties.
    std::shared_ptr<const Properties> getProperties() override
    {
        return std::make_shared<const Properties>(properties);
    }
    void setProperties(Properties changed) override { properties = std::move(changed); }
    const ResourceItems& getResourceItems() override { return icons; }

    Properties properties;
    ResourceItems icons;
};

class CategoriesTest : public ::testing::Test {
protected:
    // The icons share the counters with the trees under test and are set up first, because the
    // default categories refer to icons by id.
    void SetUp() override { owner.icons.initialize(&counters); }

    // Keeps the order of the list, so comparing the result checks the order of the categories as
    // well as which ones are there.
    std::list<std::wstring> names(const std::list<Category>& list)
    {
        std::list<std::wstring> out;
        for (const Category& category : list)
            out.push_back(category.getName());
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the database exists before the
    // others and outlives them.
    enginetest::RecordTestDatabase database;
    test::TestServices services;
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    Owner owner;
};

TEST_F(CategoriesTest, DefaultTreeOfANewDatabase)
{
    // The second argument decides about the default categories: false creates them, true leaves
    // the tree empty.
    Categories tree(owner, false);
    tree.initialize(&counters);
    ASSERT_EQ(31, tree.size());
    // max_mask is the next mask to give out, not the last one given. With 31 categories the last
    // mask is a 1 with 30 zeros, so the next has 31 zeros.
    EXPECT_EQ(L"1" + std::wstring(31, L'0'), owner.properties.max_mask.getMask());

    const std::list<Category> all = tree.getAllCategories();
    // Rows count from 1, so row(n) is expected to carry bit n: a 1 followed by n - 1 zeros.
    auto row = [&](int n) { return *std::next(all.begin(), n - 1); };
    for (int n = 1; n <= 31; ++n)
        EXPECT_EQ(L"1" + std::wstring(n - 1, L'0'), row(n).getValue().getMask()) << n;
    EXPECT_EQ((std::list<std::wstring>{L"Personal", L"Business"}), names(tree.getRootCategories()));
    const Category businessContacts = row(16);
    EXPECT_EQ(L"Contacts", businessContacts.getName());
    // Parents are linked by mask. Row 15 is the root "Business", so this "Contacts" is the
    // business one and not its namesake under "Personal".
    EXPECT_EQ(row(15).getValue(), businessContacts.getParent());
    EXPECT_EQ(1, businessContacts.getOrder());
    EXPECT_EQ((std::list<std::wstring>{L"Clients", L"Peers", L"B2B", L"Others"}), names(tree.getChildren(businessContacts)));
    EXPECT_EQ(owner.icons.findSystemIconItem(174), businessContacts.getIconId());
    // Guards the comparison above, which would also pass if the icon were unknown and both sides
    // were 0.
    EXPECT_NE(0, businessContacts.getIconId());
    EXPECT_EQ(owner.icons.findSystemIconItem(181), row(1).getIconId());
    EXPECT_EQ(0, row(3).getIconId());
    EXPECT_EQ(6, row(31).getOrder());
    EXPECT_TRUE(row(31).isExpanded());

    std::list<Category> indented;
    // Starting from the empty category walks the whole tree, roots included. The names in the
    // result get one leading space for each level below the start, so "   Top clients" with three
    // spaces lies three levels below its root.
    tree.getIndentedSubtree(indented, Category::getEmpty(), 0);
    ASSERT_EQ(31u, indented.size());
    EXPECT_EQ((std::list<std::wstring>{L"Personal", L" Contacts", L"  Friends", L"  Family", L"  Others", L" Links"}),
              names(std::list<Category>(indented.begin(), std::next(indented.begin(), 6))));
    EXPECT_EQ(L"   Top clients", std::next(indented.begin(), 17)->getName());

    EXPECT_EQ(businessContacts.getValue(), tree.findByNamePath({L"Business", L"Contacts"}).getValue());
    // A path must begin at a root, and each further name must be a child of the one before. A path
    // that breaks off gives an invalid category, even when its last name exists elsewhere in the
    // tree.
    EXPECT_FALSE(tree.findByNamePath({L"Business", L"Links", L"Friends"}).isValid());
    EXPECT_FALSE(tree.findByNamePath({L"Contacts"}).isValid());
}

TEST_F(CategoriesTest, WithoutDefaultsTheTreeStaysEmpty)
{
    Categories tree(owner, true);
    tree.initialize(&counters);
    EXPECT_EQ(0, tree.size());
    // Nothing has been given out yet, so the first category will get the lowest bit.
    EXPECT_EQ(L"1", owner.properties.max_mask.getMask());
}

class EditedTreeTest : public CategoriesTest {
protected:
    // The base part runs first so that the icons are ready. The tree then gets its counters,
    // without which the tests could not add categories that have ids.
    void SetUp() override
    {
        CategoriesTest::SetUp();
        tree.initialize(&counters);
    }
    // Being a member of the derived class, the tree is built after the owner it refers to and
    // destroyed before it.
    Categories tree{owner, true};
};

// Items keep their categories as bits in cats_mask. If a removed category's bit were given out
// again, items still carrying it would turn up in the new category. So after "10" is removed the
// next mask is "100".
TEST_F(EditedTreeTest, MasksAreNeverReused)
{
    const Category first = tree.addRootCategory(L"A", 0);
    const Category second = tree.addRootCategory(L"B", 0);
    EXPECT_EQ(L"1", first.getValue().getMask());
    EXPECT_EQ(L"10", second.getValue().getMask());
    // The id is needed later: removal throws for a category that has none.
    EXPECT_NE(0, second.getSQLID());
    tree.removeWithDescendants(second);
    EXPECT_EQ(L"100", tree.addRootCategory(L"C", 0).getValue().getMask());
}

TEST_F(EditedTreeTest, OrderOfNewAndMovedCategories)
{
    const Category parent = tree.addRootCategory(L"P", 0);
    EXPECT_EQ(1, tree.addCategory(L"first", parent, 0).getOrder());

    // Siblings without order are numbered first.
    Category loose = parent;
    const Category other = tree.addRootCategory(L"Q", 0);
    for (const wchar_t* name : {L"x", L"y"}) {
        // Storing directly skips the numbering that addCategory does, so both children keep order
        // -1.
        Category child(name, tree.getNextMask(), other.getValue(), 0);
        tree.storeCategory(child);
    }
    // x and y become 1 and 2 before the new category is placed, which gives z the 3.
    const Category third = tree.addCategory(L"z", other, 0);
    EXPECT_EQ(3, third.getOrder());
    EXPECT_EQ((std::list<std::wstring>{L"x", L"y", L"z"}), names(tree.getChildren(other)));

    // Gaps are kept: orders 1 and 5 give 6.
    Category gap = tree.getChildren(other).back();
    // Raises z from 3 to 5 while x and y keep 1 and 2. A new order taken from the number of
    // siblings would be 4, so the 6 shows that it is the highest order plus one.
    gap.setOrder(5);
    tree.storeCategory(gap);
    EXPECT_EQ(6, tree.addCategory(L"after gap", other, 0).getOrder());

    // A moved category goes last under its new parent and takes its sub-tree along.
    const Category grandChild = tree.addCategory(L"below first", tree.getChildren(parent).front(), 0);
    // Only the moved category's own parent and order change. Its child points to it by mask, and
    // the mask stays the same, so the sub-tree follows without being touched. The siblings end at
    // 6, hence the 7.
    ASSERT_TRUE(tree.changeParent(tree.getChildren(parent).front(), other));
    const Category moved = tree.getChildren(other).back();
    EXPECT_EQ(L"first", moved.getName());
    EXPECT_EQ(7, moved.getOrder());
    EXPECT_EQ(grandChild.getValue(), tree.getChildren(moved).front().getValue());
    EXPECT_TRUE(tree.getChildren(parent).empty());
    // A category whose mask is not in the tree is refused and not added by the move.
    EXPECT_FALSE(tree.changeParent(Category(L"unstored", mask(L"1000000"), ZRBitMask(), 0), parent));
}

// Such a move would close a loop of parent masks and cut the sub-tree off from every root. The
// check must cover all levels below the category, not just its direct children.
TEST_F(EditedTreeTest, MoveUnderItselfOrItsDescendantIsRefused)
{
    const Category top = tree.addRootCategory(L"top", 0);
    const Category middle = tree.addCategory(L"middle", top, 0);
    const Category bottom = tree.addCategory(L"bottom", middle, 0);
    EXPECT_FALSE(tree.changeParent(top, top));
    EXPECT_FALSE(tree.changeParent(top, bottom));
    EXPECT_FALSE(tree.changeParent(middle, bottom));
    // A refused move must leave the tree as it was.
    EXPECT_EQ(top.getValue(), tree.findByMask(middle.getValue()).getParent());
    // The empty category as the new parent turns the moved one into a root.
    EXPECT_TRUE(tree.changeParent(bottom, Category::getEmpty()));
    EXPECT_EQ(2u, tree.getRootCategories().size());
}

// The flag gives the direction: true swaps with the sibling before, false with the one after. At
// either end of the family nothing changes and the result is false.
TEST_F(EditedTreeTest, SwapWithSibling)
{
    const Category parent = tree.addRootCategory(L"P", 0);
    const Category a = tree.addCategory(L"a", parent, 0);
    const Category b = tree.addCategory(L"b", parent, 0);
    const Category c = tree.addCategory(L"c", parent, 0);
    EXPECT_FALSE(tree.swapWithSibling(a, true)) << "the first one has nothing before it";
    EXPECT_FALSE(tree.swapWithSibling(c, false));
    EXPECT_EQ((std::list<std::wstring>{L"a", L"b", L"c"}), names(tree.getChildren(parent)));
    EXPECT_TRUE(tree.swapWithSibling(c, true));
    EXPECT_EQ((std::list<std::wstring>{L"a", L"c", L"b"}), names(tree.getChildren(parent)));

    // Equal orders: the category stays, the neighbour moves by one.
    Category first = tree.findByMask(a.getValue());
    first.setOrder(2);
    tree.storeCategory(first);
    // Exchanging two equal numbers would have no effect, so c is pushed from 2 to 3 and a ends up
    // ahead of it.
    EXPECT_TRUE(tree.swapWithSibling(first, true));
    EXPECT_EQ(2, tree.findByMask(a.getValue()).getOrder());
    EXPECT_EQ(3, tree.findByMask(c.getValue()).getOrder());
}

// The map is keyed by the parent's mask, with the roots under the empty mask. Categories without
// children, such as b, c and x, have no entry, and a removed family leaves none behind.
TEST_F(EditedTreeTest, ChildrenByParentAreEveryFamilyInItsOrder)
{
    const Category top = tree.addRootCategory(L"top", 0);
    const Category gone = tree.addRootCategory(L"gone", 0);
    tree.addCategory(L"below gone", gone, 0);
    const Category a = tree.addCategory(L"a", top, 0);
    tree.addCategory(L"b", top, 0);
    // Puts c ahead of b, so that the family's order differs from the order in which the masks were
    // given out.
    ASSERT_TRUE(tree.swapWithSibling(tree.addCategory(L"c", top, 0), true));
    tree.addCategory(L"x", a, 0);
    tree.removeWithDescendants(gone);

    const std::map<ZRBitMask, std::list<Category>> families = tree.getChildrenByParent();
    std::map<ZRBitMask, std::list<std::wstring>> named;
    for (const auto& [parent, children] : families)
        named[parent] = names(children);
    EXPECT_EQ((std::map<ZRBitMask, std::list<std::wstring>>{
                  {ZRBitMask(), {L"top"}}, {top.getValue(), {L"a", L"c", L"b"}}, {a.getValue(), {L"x"}}}),
              named);
    // Both ways of reading a family must agree. The roots' key is the empty mask, which stands for
    // no stored category, so it is turned into the empty category before asking for its children.
    for (const auto& [parent, children] : families)
        EXPECT_EQ(names(tree.getChildren(parent.any() ? tree.findByMask(parent) : Category::getEmpty())),
                  names(children));
}

TEST_F(EditedTreeTest, SwapUsesTheRenumberedOrder)
{
    const Category parent = tree.addRootCategory(L"P", 0);
    for (const wchar_t* name : {L"a", L"b", L"c"}) {
        Category child(name, tree.getNextMask(), parent.getValue(), 0);
        tree.storeCategory(child);
    }
    // The caller's copy still carries order -1; the neighbour is found from the numbered order.
    const Category stale = tree.getChildren(parent).back();
    ASSERT_EQ(-1, stale.getOrder());
    // The swap first numbers the siblings 1, 2 and 3. Judged by its own -1 the copy would have no
    // sibling before it, but as number 3 it trades places with b.
    EXPECT_TRUE(tree.swapWithSibling(stale, true));
    EXPECT_EQ((std::list<std::wstring>{L"a", L"c", L"b"}), names(tree.getChildren(parent)));
}

TEST_F(EditedTreeTest, RemovingTakesTheWholeSubTree)
{
    const Category top = tree.addRootCategory(L"top", 0);
    const Category middle = tree.addCategory(L"middle", top, 0);
    tree.addCategory(L"bottom", middle, 0);
    tree.addCategory(L"bottom 2", middle, 0);
    const Category keep = tree.addRootCategory(L"keep", 0);
    // The category itself is not among its descendants, hence the added one.
    EXPECT_EQ(4u, tree.getDescendants(top).size() + 1);
    tree.removeWithDescendants(top);
    EXPECT_EQ((std::list<std::wstring>{L"keep"}), names(tree.getAllCategories()));
    // Removed categories still count as work to be saved: four removals and "keep" make five.
    EXPECT_EQ(4, tree.countItemsToSave() - 1) << "four removals and the new survivor";
    try {
        // A category built by hand has no id until it is stored, and removal answers that with an
        // exception and not with a silent return.
        tree.removeWithDescendants(Category(L"unstored", mask(L"1000"), ZRBitMask(), 0));
        ADD_FAILURE() << "removed a category without id";
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"Trying to remove item that has no ID!", e.message);
    }
    EXPECT_TRUE(keep.isValid());
}

// A whole family is listed before the families of its members. After the swap "second" leads, so
// its child also comes before the child of "first", and "beside" does not appear because it is
// another root.
TEST_F(EditedTreeTest, DescendantsComeChildrenFirstEachFamilyInItsOrder)
{
    const Category top = tree.addRootCategory(L"top", 0);
    const Category first = tree.addCategory(L"first", top, 0);
    const Category second = tree.addCategory(L"second", top, 0);
    tree.addCategory(L"under first", first, 0);
    tree.addCategory(L"under second", second, 0);
    tree.addRootCategory(L"beside", 0);
    ASSERT_TRUE(tree.swapWithSibling(first, false));
    EXPECT_EQ((std::list<std::wstring>{L"second", L"first", L"under second", L"under first"}),
              names(tree.getDescendants(top)));
    EXPECT_EQ((std::list<std::wstring>{L"under first"}), names(tree.getDescendants(first)));
}

TEST_F(EditedTreeTest, ParentMasksThatFormALoopEndEveryWalk)
{
    // a -> b -> c -> a, and d its own parent: a damaged file.
    const struct {
        const wchar_t* name;
        const wchar_t* value;
        const wchar_t* parent;
    } rows[] = {{L"a", L"1", L"100"}, {L"b", L"10", L"1"}, {L"c", L"100", L"10"}, {L"d", L"1000", L"1000"}};
    for (const auto& row : rows) {
        Category category(row.name, mask(row.value), mask(row.parent), 0);
        // Storing takes the parent mask as it is, which is how the loop gets into the tree.
        // changeParent would refuse to make it.
        tree.storeCategory(category);
    }
    const Category a = tree.findByMask(mask(L"1"));
    // The walk goes from a to b to c, and stops there because c's only child is a, where it began.
    EXPECT_EQ((std::list<std::wstring>{L"b", L"c"}), names(tree.getDescendants(a)));
    std::list<Category> path;
    tree.getPathToRoot(mask(L"1"), path);
    // The path is followed upwards from a to c to b and ends when a comes round again. Each step
    // is put in front, so the category asked for comes last.
    EXPECT_EQ((std::list<std::wstring>{L"b", L"c", L"a"}), names(path));
    std::list<Category> indented;
    tree.getIndentedSubtree(indented, a, 0);
    EXPECT_EQ((std::list<std::wstring>{L"b", L" c"}), names(indented));
    EXPECT_TRUE(tree.getDescendants(tree.findByMask(mask(L"1000"))).empty());
    // No stored category has an empty parent here, so there is no root for a path to start from.
    EXPECT_FALSE(tree.findByNamePath({L"a"}).isValid());
    // c is the present parent of a but also its descendant, and the second fact decides.
    EXPECT_FALSE(tree.changeParent(a, tree.findByMask(mask(L"100"))));
    tree.removeWithDescendants(a);
    EXPECT_EQ((std::list<std::wstring>{L"d"}), names(tree.getAllCategories()));
}

// Each category counts its items by form. updateStatistics adds the item to the categories in its
// present mask and takes it away from those in the previous mask, so an empty previous mask means
// a new item. It does not recognise an item it has seen: two calls count two.
TEST_F(EditedTreeTest, StatisticsFollowTheItems)
{
    const Category a = tree.addRootCategory(L"A", 0);
    const Category b = tree.addRootCategory(L"B", 0);
    UserEntity item;
    item.defid = 7;
    item.cats_mask = a.getValue();
    tree.updateStatistics(item, ZRBitMask());
    tree.updateStatistics(item, ZRBitMask());
    EXPECT_EQ((Category::FormStatistics{{7, 2}}), tree.findByMask(a.getValue()).getFormStatistics());

    const ZRBitMask previous = item.cats_mask;
    item.cats_mask = b.getValue();
    // Each call moves one of the two counted items, so A goes from 2 to 1 to 0 and B from 0 to 2.
    // An entry that reaches zero this way is dropped, which is why A's statistics end up empty.
    tree.updateStatistics(item, previous);
    tree.updateStatistics(item, previous);
    EXPECT_TRUE(tree.findByMask(a.getValue()).getFormStatistics().empty());
    EXPECT_EQ((Category::FormStatistics{{7, 2}}), tree.findByMask(b.getValue()).getFormStatistics());

    int formId = 0;
    // A has no items now and does not stand in the way, so B's form 7 is the common one.
    EXPECT_TRUE(tree.getCommonFormId(a.getValue() | b.getValue(), formId));
    EXPECT_EQ(7, formId);
    item.defid = 8;
    item.cats_mask = a.getValue();
    tree.updateStatistics(item, ZRBitMask());
    // A now holds form 8 and B form 7. On this failure the form id is set to -1.
    EXPECT_FALSE(tree.getCommonFormId(a.getValue() | b.getValue(), formId));
    EXPECT_EQ(-1, formId);
    EXPECT_FALSE(tree.getCommonFormId(mask(L"100"), formId)) << "no items";
    services.settings.always_show_items_without_cats = true;
    formId = 5;
    // With this setting on there is no common form, even though B holds form 7 alone. Unlike the
    // failure above, the caller's value is left untouched.
    EXPECT_FALSE(tree.getCommonFormId(b.getValue(), formId));
    EXPECT_EQ(5, formId);
}

// Stores between edits of the tree count in the categories as they stand at each store.
TEST_F(EditedTreeTest, StatisticsFollowTheTreeAsItChangesBetweenStores)
{
    const Category a = tree.addRootCategory(L"A", 0);
    UserEntity item;
    item.defid = 7;
    item.cats_mask = a.getValue();
    tree.updateStatistics(item, ZRBitMask());

    const Category b = tree.addRootCategory(L"B", 0);
    // A damaged file's category may hold more than its own bit: it counts for each of them.
    Category both(L"Both", a.getValue() | b.getValue(), ZRBitMask(), 0);
    tree.set(&both);
    item.cats_mask = b.getValue();
    // The item carries bit 10. That meets B (10) and "Both" (11) but not A (1), so A stays at 1.
    tree.updateStatistics(item, ZRBitMask());
    EXPECT_EQ((Category::FormStatistics{{7, 1}}), tree.findByMask(a.getValue()).getFormStatistics());
    EXPECT_EQ((Category::FormStatistics{{7, 1}}), tree.findByMask(b.getValue()).getFormStatistics());
    EXPECT_EQ((Category::FormStatistics{{7, 1}}), tree.findByMask(both.getValue()).getFormStatistics());

    tree.removeWithDescendants(tree.findByMask(b.getValue()));
    item.cats_mask = a.getValue() | b.getValue();
    // Mask 11 adds one to A and one to "Both", which go from 1 to 2. B's bit has no category of
    // its own any more and is passed over.
    tree.updateStatistics(item, ZRBitMask());
    EXPECT_EQ((Category::FormStatistics{{7, 2}}), tree.findByMask(a.getValue()).getFormStatistics());
    EXPECT_EQ((Category::FormStatistics{{7, 2}}), tree.findByMask(both.getValue()).getFormStatistics())
        << "counted once for the two bits it holds";
    EXPECT_FALSE(tree.findByMask(b.getValue()).isValid());
}

// Each row gives the stored counts, the counts they should match, the number of differences, the
// report and the counts after repair. A repair takes over the expected count, and a form without a
// counterpart is set to 0 and not deleted, so the next check finds nothing wrong with it.
TEST_F(EditedTreeTest, StatisticsCheckAndRepair)
{
    // Only form 5 is defined, so the report can name it, while the lines for form 9 show an empty
    // name.
    database.definitions[5] = Entity(L"Contact");
    database.definitions[5].defid = 5;
    const struct {
        Category::FormStatistics stored;
        Category::FormStatistics expected;
        int differences;
        const wchar_t* lines;
        Category::FormStatistics repaired;
    } cases[] = {
        {{{5, 3}}, {{5, 2}}, 1, L"Form = Contact, Stored count=3, Expected = 2 [ERROR]\n", {{5, 2}}},
        {{{5, 2}}, {{5, 2}}, 0, L"Form = Contact, Stored count=2, Expected = 2\n", {{5, 2}}},
        {{{9, 4}}, {}, 1, L"Form =  [ERROR - no matching pair!!!]\n", {{9, 0}}},
        {{{9, 0}}, {}, 0, L"", {{9, 0}}},
        // Entries that only the expected category has are neither reported nor added.
        {{}, {{5, 1}}, 0, L"", {}},
        {{{5, 1}, {9, 4}}, {{5, 1}, {6, 2}}, 1,
         L"Form = Contact, Stored count=1, Expected = 1\nForm =  [ERROR - no matching pair!!!]\n", {{5, 1}, {9, 0}}},
    };
    for (const auto& c : cases) {
        // Leftovers of the row before would add their own lines to the report.
        tree.clear();
        Category stored = tree.addRootCategory(L"Cat", 0);
        for (const auto& [form, count] : c.stored)
            for (int i = 0; i < count; ++i)
                stored.changeFormCount(form, true);
        // Counting up zero times leaves no entry at all, so a zero entry needs another route: form
        // 9 is raised to 1 and then repaired against a category that lacks it.
        if (c.stored.count(9) && c.stored.at(9) == 0) {
            // A zero entry, as an earlier repair leaves it.
            Category withZero = stored;
            withZero.changeFormCount(9, true);
            Category expectedZero(L"Cat", stored.getValue(), ZRBitMask(), 0);
            withZero.verifyStatistics(expectedZero, nullptr, true);
            stored = withZero;
        }
        tree.storeCategory(stored);
        Category expected(L"Cat", stored.getValue(), ZRBitMask(), 0);
        for (const auto& [form, count] : c.expected)
            for (int i = 0; i < count; ++i)
                expected.changeFormCount(form, true);

        // Of two expected categories of one mask, the first is the pair.
        Category later(L"Cat", stored.getValue(), ZRBitMask(), 0);
        // Seven differs from every expected count in the table, so picking this category as the
        // pair would change the differences or the report.
        for (int i = 0; i < 7; ++i)
            later.changeFormCount(5, true);

        std::wstring report;
        EXPECT_EQ(c.differences, tree.verifyStatistics({expected, later}, &report, false)) << c.lines;
        // A category with nothing to report gets no heading either. Entries that match are still
        // listed, so the report can have text while the number of differences is 0.
        const std::wstring block = *c.lines ? L"Category = Cat\n" + std::wstring(c.lines) + L"\n" : L"";
        EXPECT_EQ(block, report);
        // The first check ran without repair and must not have changed the stored counts. The
        // repairing call follows, and the last check confirms that it held.
        EXPECT_EQ(stored.getFormStatistics(), tree.findByMask(stored.getValue()).getFormStatistics());
        EXPECT_EQ(c.differences, tree.verifyStatistics({expected}, nullptr, true));
        EXPECT_EQ(c.repaired, tree.findByMask(stored.getValue()).getFormStatistics()) << c.lines;
        EXPECT_EQ(0, tree.verifyStatistics({expected}, nullptr, false)) << "repaired";
    }
}

TEST(CategoryTest, StoredFormReadsBack)
{
    enginetest::RecordTestDatabase database;
    Category category(L"Top & <clients>", mask(L"100"), mask(L"1"), 14);
    category.setOrder(3);
    category.expanded = false;
    category.changeFormCount(4, true);
    category.changeFormCount(2, true);
    category.changeFormCount(2, true);
    zrplatform::XMLNode element;
    category.toUnicodeXML(element);
    // Compares the whole written text with the test data, so any change to the written form shows
    // up here. The name contains characters that XML has to escape.
    EXPECT_EQ(enginetest::readTestData("category.xml"), zrcommon::xmlToString(element));

    const Category loaded = enginetest::storeAndLoad(category);
    EXPECT_EQ(L"Top & <clients>", loaded.getName());
    EXPECT_EQ(L"100", loaded.getValue().getMask());
    EXPECT_EQ(L"1", loaded.getParent().getMask());
    EXPECT_EQ(3, loaded.getOrder());
    EXPECT_EQ(14, loaded.getIconId());
    EXPECT_FALSE(loaded.isExpanded());
    EXPECT_EQ((Category::FormStatistics{{2, 2}, {4, 1}}), loaded.getFormStatistics());
    // Counts the different forms, 2 and 4, and not the three items.
    EXPECT_EQ(2, loaded.getFormCount());
}

// A name, a numeric order and the statistics element are required, and each entry needs its count.
// The icon is optional: when it is missing or unreadable the category is accepted and the field
// keeps its earlier value, which is why it is preset to 9. The tag name of a statistics entry does
// not matter.
TEST(CategoryTest, ReadingRules)
{
    const std::wstring stats = L"<form_statistics/>";
    const struct {
        std::wstring xml;
        bool accepted;
        int iconId;
    } cases[] = {
        {L"<category name=\"n\" parent=\"\" value=\"1\" order=\"-1\">" + stats + L"</category>", true, 9},
        {L"<category name=\"n\" parent=\"\" value=\"1\" order=\"2\" icon_id=\"x\">" + stats + L"</category>", true, 9},
        {L"<category name=\"n\" parent=\"\" value=\"1\" order=\"2\"/>", false, 9},
        {L"<category name=\"n\" parent=\"\" value=\"1\" order=\"z\">" + stats + L"</category>", false, 9},
        {L"<category parent=\"\" value=\"1\" order=\"1\">" + stats + L"</category>", false, 9},
        {L"<category name=\"n\" parent=\"\" value=\"1\" order=\"1\"><form_statistics><x entity_id=\"1\"/>"
         L"</form_statistics></category>",
         false, 9},
        {L"<category name=\"n\" parent=\"\" value=\"1\" order=\"1\" icon_id=\"3\"><form_statistics>"
         L"<any entity_id=\"1\" count=\"2\"/><one_form_stat entity_id=\"1\" count=\"5\"/></form_statistics></category>",
         true, 3},
    };
    for (const auto& c : cases) {
        Category category;
        category.icon_id = 9;
        EXPECT_EQ(c.accepted, category.fromUnicodeXML(zrplatform::XMLNode::parseString(c.xml)));
        if (c.accepted) {
            EXPECT_EQ(c.iconId, category.getIconId());
        }
    }
    Category first;
    // Index 6 is the last row of the table, which lists form 1 twice with counts 2 and 5. A new
    // row belongs after it, or this index has to change.
    first.fromUnicodeXML(zrplatform::XMLNode::parseString(cases[6].xml));
    EXPECT_EQ((Category::FormStatistics{{1, 2}}), first.getFormStatistics()) << "the first entry of a form stays";
    Category bad;
    try {
        // This element has no statistics either, which alone would give false. The exception shows
        // that the masks are read before that is noticed.
        bad.fromUnicodeXML(zrplatform::XMLNode::parseString(L"<category name=\"n\" parent=\"2\" value=\"1\" order=\"1\"/>"));
        ADD_FAILURE() << "accepted a mask of other characters";
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"Trying to construct bitmask from invalid string.", e.message);
    }
}

TEST(CategoryTest, OlderFormatTree)
{
    enginetest::RecordTestDatabase database;
    Owner owner;
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    Categories tree(owner, true);
    tree.initialize(&counters);
    const std::optional<zrplatform::XMLNode> document = parseOlderRecord(
        L"<categories><max_mask>1000</max_mask><categories_list>"
        L"<category name=\"Home\" parent=\"\" value=\"1\" expanded=\"0\" order=\"1\" icon_id=\"5\"><form_statistics>"
        L"<one_form_stat entity_id=\"3\" count=\"2\"/></form_statistics></category>"
        L"<category name=\"Garden\" parent=\"1\" value=\"10\"/></categories_list></categories>");
    ASSERT_TRUE(document);
    ASSERT_TRUE(tree.fromXML(*document));
    // The value is taken from the document and not worked out from the categories, whose highest
    // mask is only 10. This keeps masks of removed categories from being given out again.
    EXPECT_EQ(L"1000", owner.properties.max_mask.getMask());
    const Category home = tree.findByMask(mask(L"1"));
    EXPECT_FALSE(home.isExpanded());
    // The document does carry icon_id 5 for this category, and it is ignored.
    EXPECT_EQ(0, home.getIconId()) << "the older format has no icons";
    EXPECT_EQ((Category::FormStatistics{{3, 2}}), home.getFormStatistics());
    // Here a category may lack its order, which then stays -1, and its statistics as well. The
    // present format refuses both.
    EXPECT_EQ(-1, tree.findByMask(mask(L"10")).getOrder());
    EXPECT_EQ(L"Garden", tree.getChildren(home).front().getName());

    const std::optional<zrplatform::XMLNode> refused =
        parseOlderRecord(L"<categories><max_mask>1</max_mask><categories_list><category name=\"x\" parent=\"\" value=\"1\">"
                         L"<form_statistics><one_form_stat entity_id=\"-3\" count=\"2\"/></form_statistics></category>"
                         L"</categories_list></categories>");
    // One negative form id is enough to refuse the whole document.
    EXPECT_FALSE(tree.fromXML(*refused));
}

TEST(CategoryChangeTest, CarriesBothCategories)
{
    CategoryChange change(CategoryChange::MOVED, Category(L"c", mask(L"10"), mask(L"1"), 0));
    change.setOther(Category(L"p", mask(L"1"), ZRBitMask(), 0));
    // Pins the number behind MOVED, so reordering the kinds would be noticed here.
    EXPECT_EQ(3, change.kind);
    EXPECT_EQ(L"c", change.category.getName());
    EXPECT_EQ(L"p", change.other.getName());
}

} // namespace
