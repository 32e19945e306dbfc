/*
 * Checks that copies of a blob item share one reference-counted block and one number, and that
 * create() detaches an item with a fresh block and number. ObservedItem exposes the shared
 * pointer's count, so the tests can follow a block from its first holder to its release. Items in
 * the whole process draw on one run of numbers, so exact steps such as previous + 1 hold only
 * while no other thread makes items.
 */
#include "zrdb/ZRBLOBCollection.h"
#include "zrdb/ZRBLOBItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

using zrcommon::ZRByteBuffer;
using zrdb::ZRBLOBCollection;
using zrdb::ZRBLOBItem;

namespace {

// Sees how many items hold the block and whether it is still alive.
class ObservedItem : public ZRBLOBItem {
public:
    using ZRBLOBItem::ZRBLOBItem;
    // Inherited constructors leave out the base's copy constructor, so this one is needed to turn
    // a plain ZRBLOBItem, such as the invalid item, into an ObservedItem.
    ObservedItem(const ZRBLOBItem& other) : ZRBLOBItem(other) {}
    long holders() const { return buffer.use_count(); }
    std::weak_ptr<ZRByteBuffer> block() const { return buffer; }
};

// The length leaves out the closing zero: "abc" gives 3 bytes. The item built from the result
// takes ownership of it.
ZRByteBuffer* bytes(const char* text)
{
    const auto n = static_cast<int32_t>(std::strlen(text));
    return new ZRByteBuffer(reinterpret_cast<const unsigned char*>(text), n);
}

} // namespace

TEST(ZRBLOBItem, CopiesShareOneBlockFreedWithTheLastHolder)
{
    auto first = std::make_unique<ObservedItem>(bytes("picture"));
    auto second = std::make_unique<ObservedItem>(*first);
    auto third = std::make_unique<ObservedItem>(*second);
    // A weak pointer adds no holder, so the count below is 3 and the block can still expire.
    const std::weak_ptr<ZRByteBuffer> block = first->block();

    EXPECT_EQ(second->getDataBuffer(), first->getDataBuffer());
    EXPECT_EQ(third->getID(), first->getID());
    EXPECT_EQ(first->holders(), 3);
    third->getDataBuffer()->data[0] = 'P';
    EXPECT_EQ(first->getDataBuffer()->data[0], 'P') << "a change is seen by every holder";

    first.reset();
    second.reset();
    EXPECT_EQ(third->holders(), 1);
    EXPECT_FALSE(block.expired());
    EXPECT_EQ(std::memcmp(third->getDataBuffer()->data, "Picture", 7), 0);
    third.reset();
    EXPECT_TRUE(block.expired());
}

TEST(ZRBLOBItem, CreateLeavesOtherHoldersUntouched)
{
    ObservedItem shared(bytes("abc"));
    ObservedItem mine(shared);
    // Gives up this item's share of the "abc" block, whose count falls from 2 to 1.
    mine.create();

    EXPECT_TRUE(mine.isValid());
    EXPECT_NE(mine.getID(), shared.getID());
    EXPECT_NE(mine.getDataBuffer(), shared.getDataBuffer());
    EXPECT_EQ(mine.getDataBuffer()->length, 0);
    EXPECT_EQ(shared.holders(), 1);
    EXPECT_EQ(std::memcmp(shared.getDataBuffer()->data, "abc", 3), 0);
}

TEST(ZRBLOBItem, NumbersCountUpAndAreNeverReused)
{
    int previous;
    {
        ZRBLOBItem item(bytes("x"));
        previous = item.getID();
        EXPECT_GT(previous, 0);
    }
    ZRBLOBItem next(bytes("y"));
    EXPECT_EQ(next.getID(), previous + 1);
    ZRBLOBItem created;
    created.create();
    // A default-constructed item has number 0 and takes a real one at create(), hence two steps
    // from previous.
    EXPECT_EQ(created.getID(), previous + 2);
}

TEST(ZRBLOBItem, EmptyItemsAreInvalid)
{
    const ZRBLOBItem empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.getID(), 0);
    EXPECT_EQ(empty.getDataBuffer(), nullptr);
    EXPECT_FALSE(ZRBLOBCollection::invalidZRBLOBItem().isValid());
}

TEST(ZRBLOBItem, AssignmentMovesOneReference)
{
    ObservedItem kept(bytes("kept"));
    ObservedItem other(kept);
    ASSERT_EQ(kept.holders(), 2);

    other = ZRBLOBCollection::invalidZRBLOBItem();
    EXPECT_FALSE(other.isValid());
    EXPECT_EQ(other.getID(), 0);
    EXPECT_EQ(kept.holders(), 1);

    other = kept;
    EXPECT_EQ(kept.holders(), 2);
    ObservedItem& self = other;
    other = self;
    EXPECT_EQ(kept.holders(), 2) << "assigning an item to itself changes nothing";
    EXPECT_EQ(other.getID(), kept.getID());
}

TEST(ZRBLOBItem, BlocksOutliveTerminate)
{
    ObservedItem item(bytes("late"));
    ObservedItem copy(item);
    ZRBLOBCollection::terminate();
    EXPECT_TRUE(copy.isValid());
    EXPECT_EQ(item.holders(), 2);
    EXPECT_EQ(std::memcmp(copy.getDataBuffer()->data, "late", 4), 0);
    ZRBLOBItem after(bytes("after"));
    EXPECT_GT(after.getID(), item.getID()) << "numbers stay unique after terminate";
}

TEST(ZRBLOBItem, LoaderThreadsGetDistinctNumbers)
{
    constexpr int perThread = 1000;
    // The outer vector has its full size before the threads start, so their references stay valid
    // and no two threads append to the same inner vector.
    std::vector<std::vector<ZRBLOBItem>> made(4);
    std::vector<std::thread> threads;
    for (auto& items : made)
        threads.emplace_back([&items] {
            for (int i = 0; i < perThread; ++i)
                items.emplace_back(bytes("row"));
        });
    for (auto& thread : threads)
        thread.join();
    std::set<int> ids;
    for (const auto& items : made)
        for (const ZRBLOBItem& item : items)
            ids.insert(item.getID());
    // 4 lists of 1000 items give 4000 ids; a repeated number would collapse in the set and lower
    // the count.
    EXPECT_EQ(ids.size(), made.size() * perThread);
}
