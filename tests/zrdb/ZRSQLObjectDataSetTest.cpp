/*
 * Tests the collection that keeps records in memory, from adding and changing to removing and
 * saving. set() stores a copy and returns its id, which comes from the counters the collection was
 * attached to; erase() hides the object at once but keeps its removal pending until markSaved().
 * The fixture's notes and counters work without a database, so saving is imitated by listing the
 * pending objects and marking them saved. Further tests cover listeners that leave while being
 * told, and walks and lookups over ids with gaps.
 */
#include "TestRecords.h"

#include "zrdb/ZRDBException.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLObjectDataSet_Listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zrdb;
using namespace zrdbtest;

namespace {

// Counts calls, so a test can tell a change that was announced from one that was ignored.
struct CountingListener : ZRSQLObjectDataSet_Listener {
    void onDataSetChanged() override { ++changes; }
    int changes = 0;
};

// Returns the message of the ZRDBException that f throws. Other exception types pass through and
// end the test, and a call that does not throw gives a text that matches no expected message.
std::wstring failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZRDBException& e) {
        return e.message;
    }
    return L"(no exception)";
}

TestNote note(const std::wstring& title)
{
    TestNote n;
    n.title = title;
    return n;
}

class Notes : public ::testing::Test {
protected:
    // New notes need a counter for their ids, so the collection is attached before any test adds
    // one.
    Notes() { notes.initialize(&counters); }

    // Refers to the collection's live object, not a copy. The id must exist, since get() returns
    // null for others and the result is dereferenced unchecked.
    const TestNote& stored(int id) { return *static_cast<const TestNote*>(notes.get(id)); }

    // What a save that succeeded does to the collection: list what it writes, then mark it saved.
    void saveNotes()
    {
        std::list<ZRSQLObject*> written;
        notes.getObjectsToUpdate(written);
        notes.markSaved();
    }

    // Declared before notes and so destroyed after it, because notes is given its address.
    ZRMaxIDDataSet counters{L"t5"};
    ZRSQLObjectDataSet notes{TestNote::runtimeClass()};
};

} // namespace

TEST_F(Notes, NewObjectsGetTheNextIdsOfTheirClass)
{
    const TestNote mine = note(L"first");
    EXPECT_EQ(1, notes.set(&mine));
    EXPECT_EQ(2, notes.set(&mine));
    // The caller's object keeps id 0, so adding it twice makes two separate records, 1 and 2.
    EXPECT_EQ(0, mine.getSQLID());
    EXPECT_EQ(L"first", stored(2).title);
    EXPECT_EQ(3u, counters.getCurrentMaxID(L"TestNote"));

    // A second collection of the class shares the counter.
    ZRSQLObjectDataSet more(TestNote::runtimeClass());
    // The shared counter has already given 1 and 2, so this collection starts at 3, while the
    // highest id in notes stays 2.
    more.initialize(&counters);
    EXPECT_EQ(3, more.set(&mine));
    EXPECT_EQ(2, notes.getMaxIDUsed());
}

TEST_F(Notes, Refusals)
{
    ZRSQLObjectDataSet unattached(TestNote::runtimeClass());
    TestSpecialNote special;
    TestNote odd;
    odd.setState(static_cast<ZRSQLObject::StateEnum>(9));
    TestNote missing;
    missing.setSQLID(4);
    missing.setState(ZRSQLObject::STATE_UPDATE);
    const TestNote fresh;

    // The lambdas capture by reference and run in the loop below, so the objects above must
    // outlive it.
    const std::pair<std::function<void()>, const wchar_t*> cases[] = {
        {[&] { notes.set(&special); }, L"Trying to add an object of wrong type."},
        {[&] { unattached.set(&fresh); }, L"Collection of TestNote has no max ID dataset initialized."},
        {[&] { notes.set(nullptr); }, L"Trying to add non existing object to collection."},
        {[&] { notes.set(&odd); }, L"Trying to set object with unknown state (9)."},
        {[&] { notes.set(&missing); }, L"Cannot update object with id 4, object not found."},
        {[&] { notes.erase(&fresh); }, L"Trying to remove item that has no ID!"},
        {[&] { ZRSQLObjectDataSet none(nullptr); }, L"Cannot create object dataset - the type of object is unknown."},
    };
    for (const auto& [action, text] : cases)
        EXPECT_EQ(text, failureOf(action));
    // A refused call leaves nothing behind in the collection.
    EXPECT_EQ(0, notes.size());
}

TEST_F(Notes, StaleNewCopyOfAStoredObjectBecomesAnUpdate)
{
    const TestNote mine = note(L"draft");
    const int id = notes.set(&mine);
    TestNote stale = note(L"second edit");
    stale.setSQLID(id);

    // While the stored object is still new, the copy stays new: it has never been written.
    notes.set(&stale);
    // Had it become an update here, saving would look for a row that was never inserted.
    EXPECT_EQ(ZRSQLObject::STATE_NEW, stored(id).getState());
    EXPECT_EQ(L"second edit", stored(id).title);

    saveNotes();
    stale.title = L"third edit";
    // The copy still calls itself new, but its id belongs to a saved object, so it is stored as a
    // change and no second record appears.
    notes.set(&stale);
    EXPECT_EQ(ZRSQLObject::STATE_UPDATE, stored(id).getState());
    EXPECT_EQ(L"third edit", stored(id).title);
    EXPECT_EQ(1, notes.size());
}

TEST_F(Notes, RemovalsAreListedAfterChangesAndTellListeners)
{
    CountingListener first, second;
    notes.addListener(&first);
    notes.addListener(&second);
    addNotes(notes, {L"a", L"b", L"c"});
    saveNotes();
    EXPECT_EQ(0, notes.countItemsToSave());
    // The three additions told the listeners and the save did not.
    EXPECT_EQ(3, first.changes);

    TestNote changed = stored(3);
    changed.title = L"c2";
    notes.set(&changed);
    notes.erase(&stored(1));
    notes.erase(&stored(2));
    // One change and two removals follow the three additions: 3 + 1 + 2 = 6.
    EXPECT_EQ(6, second.changes);

    TestNote again;
    again.setSQLID(1);
    notes.erase(&again); // already removed: nothing happens
    EXPECT_EQ(6, second.changes);

    std::list<ZRSQLObject*> pending;
    EXPECT_EQ(3, notes.getObjectsToUpdate(pending));
    EXPECT_EQ(3, notes.countItemsToSave());
    std::vector<std::pair<int, int>> order;
    for (const ZRSQLObject* o : pending)
        order.emplace_back(o->getSQLID(), o->getState());
    // The update of 3 comes before the removals of 1 and 2, although its id is higher.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, ZRSQLObject::STATE_UPDATE}, {1, ZRSQLObject::STATE_DELETE}, {2, ZRSQLObject::STATE_DELETE}}),
              order);

    notes.markSaved();
    EXPECT_EQ(0, notes.countItemsToSave());
    // Marking as saved also forgets the removed objects, leaving note 3.
    EXPECT_EQ(1, notes.size());
}

TEST_F(Notes, ListenerMayLeaveWithAnotherWhileTold)
{
    struct Leaving : ZRSQLObjectDataSet_Listener {
        void onDataSetChanged() override
        {
            ++changes;
            // Both listeners are taken off the list before the other is destroyed, since the
            // collection holds only plain pointers to them. The notification under way must then
            // skip the destroyed one and still reach the listener after it.
            set->removeListener(this);
            set->removeListener(other.get());
            other.reset();
        }
        ZRSQLObjectDataSet* set = nullptr;
        std::unique_ptr<CountingListener> other;
        int changes = 0;
    } leaving;
    leaving.set = &notes;
    leaving.other = std::make_unique<CountingListener>();
    CountingListener staying;
    notes.addListener(&leaving);
    notes.addListener(leaving.other.get());
    notes.addListener(&staying);
    addNotes(notes, {L"a", L"b"});
    // The first addition reaches the leaving and the staying listener, the second only the staying
    // one.
    EXPECT_EQ(1, leaving.changes);
    EXPECT_EQ(2, staying.changes);
}

TEST_F(Notes, IterationWalksLiveObjectsInIdOrder)
{
    EXPECT_FALSE(notes.initIterator());
    EXPECT_EQ(0, notes.getMaxIDUsed());
    addNotes(notes, {L"a", L"b", L"c"});
    notes.erase(&stored(2));
    // Starts the walk at the lowest id and returns false when there is nothing to walk, as checked
    // above.
    ASSERT_TRUE(notes.initIterator());
    std::wstring seen;
    while (const ZRSQLObject* o = notes.getNextObject())
        seen += static_cast<const TestNote*>(o)->title;
    EXPECT_EQ(L"ac", seen);
    // A walk that has ended keeps returning null until it is started again.
    EXPECT_EQ(nullptr, notes.getNextObject());
}

TEST_F(Notes, ErasingTheNextObjectDuringAWalkGoesOnAtTheOneAfter)
{
    addNotes(notes, {L"a", L"b", L"c", L"d"});
    ASSERT_TRUE(notes.initIterator());
    std::wstring seen = static_cast<const TestNote*>(notes.getNextObject())->title;
    // Note 1 has been returned and 2 would be next; erasing it must move the walk on to 3.
    notes.erase(&stored(2));
    while (const ZRSQLObject* o = notes.getNextObject()) {
        seen += static_cast<const TestNote*>(o)->title;
        // Erasing 4, the last object, while 3 is in hand ends the walk.
        if (o->getSQLID() == 3)
            notes.erase(&stored(4));
    }
    EXPECT_EQ(L"ac", seen);
}

TEST_F(Notes, ClearDropsPendingRemovalsToo)
{
    const TestNote n = note(L"a");
    notes.set(&n);
    notes.erase(&stored(1));
    // Drops the live objects and the waiting removals alike, so a later save would delete nothing.
    notes.clear();
    EXPECT_EQ(0, notes.countItemsToSave());
    std::list<ZRSQLObject*> pending;
    EXPECT_EQ(0, notes.getObjectsToUpdate(pending));
}

TEST_F(Notes, GetCopiesIntoTheCallersObject)
{
    const TestNote n = note(L"kept");
    const int id = notes.set(&n);
    TestNote out;
    // This form copies the object, id included, and returns false for an unknown id; the form with
    // one argument returns a pointer or null.
    EXPECT_TRUE(notes.get(id, &out));
    EXPECT_EQ(L"kept", out.title);
    EXPECT_EQ(id, out.getSQLID());
    EXPECT_FALSE(notes.get(id + 1, &out));
    EXPECT_EQ(nullptr, notes.get(id + 1));
}

TEST_F(Notes, AWalkByIdResumesAfterRemovalsAndAdditions)
{
    const TestNote mine = note(L"n");
    for (int i = 0; i < 4; ++i)
        notes.set(&mine);
    std::vector<int> seen;
    // Visits at most count objects with ids above after, in rising order, and returns how many it
    // visited.
    const auto walk = [&](int after, int count) {
        return notes.visitAfter(after, count, [&](const ZRSQLObject& object) { seen.push_back(object.getSQLID()); });
    };
    EXPECT_EQ(2, walk(0, 2));

    // The object after the last one seen goes, and one is added at the end: the walk goes on from the id.
    notes.erase(&stored(3));
    notes.set(&mine);
    // The last id seen is 2. Note 3 is gone and the added one got 5, not the freed 3, so 4 and 5
    // follow.
    EXPECT_EQ(2, walk(seen.back(), 10));
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5}), seen);
    EXPECT_EQ(0, walk(5, 10));
}

TEST_F(Notes, ALookupByRisingIdsFindsWhatGetFinds)
{
    const TestNote mine = note(L"n");
    for (int i = 0; i < 40; ++i)
        notes.set(&mine);
    for (int removed : {5, 6, 20})
        notes.erase(&stored(removed));
    // Neighbours, removed ids, gaps short and long, ids below the first and past the last.
    const std::vector<int> table[] = {
        {1, 2, 3, 4}, {4, 5, 6, 7}, {0, 1, 19, 20, 21}, {2, 11, 12, 35, 40, 41}, {39, 40, 41, 100}, {20},
    };
    for (const std::vector<int>& ids : table) {
        // A lookup expects ids that rise, so each row of the table starts a new one.
        ZRSQLObjectDataSet::RisingLookup lookup(notes);
        for (int id : ids) {
            SCOPED_TRACE(testing::Message() << "id " << id);
            // Compares pointers: both must name the same stored object, or both be null for a
            // removed or unknown id.
            EXPECT_EQ(notes.get(id), lookup.get(id));
        }
    }
}
