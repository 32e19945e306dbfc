// The sort/filter worker on its own thread while another thread keeps storing items: run under the thread
// sanitizer (./test.sh --tsan) this shows that every touch of the collection and the result is guarded.
#include "ItemCollection.h"
#include "TestDatabase.h"
#include "dataengine/SortFilterRun.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace dataengine;
using dataengine::test::makeItem;

namespace {

struct Worker {
    SortFilterRun run;
    SortFilterRequest request;
    zrcommon::ZRThread thread;
};

unsigned sortFilterProc(void* parameter)
{
    Worker& worker = *static_cast<Worker*>(parameter);
    if (worker.run.run(worker.request, worker.thread))
        worker.thread.threadDone();
    else
        worker.thread.threadKilled();
    worker.thread.unlock();
    return 0;
}

TEST(SortFilterThreadTest, RunsWhileItemsAreStoredAndChangedFromAnotherThread)
{
    test::TestDatabase database;
    test::ItemCollection collection;
    for (int i = 0; i < 1500; ++i)
        collection.add(makeItem({L"Note", L"t" + std::to_wstring(i % 97), L"", 1 + i % 28, L"1"}));

    std::mutex postedLock;
    int endMessages = 0;
    zrcommon::ZRStopWatch stopWatch;
    Worker worker{SortFilterRun(collection.mutex, collection.items, collection.result, stopWatch,
                                [&](int, int done) {
                                    std::lock_guard lock(postedLock);
                                    endMessages += done;
                                }),
                  {}, {}};
    worker.request.sortCriteria.column = 0;
    worker.request.sortCriteria.ascending = 1;
    worker.request.sortCriteria.columnCount = 4;
    worker.request.searchData.cats_mask = zrcommon::ZRBitMask(std::wstring(L"1"));
    worker.request.flags = SortFilterRequest::SCAN_ALL;

    // The user-interface thread's part: new items and changed items, each with the result kept in step.
    std::thread storing([&] {
        for (int i = 0; i < 300; ++i) {
            ZRMutexLocker locker(collection.mutex);
            locker.lock();
            const UserEntity item = makeItem({L"Note", L"new", L"", 2, L"1"});
            const int added = collection.items.set(&item);
            collection.update(*collection.find(added), false);
            UserEntity changed = static_cast<const UserEntity&>(*collection.find(1 + i * 5));
            changed.name = L"Changed";
            collection.items.set(&changed);
            collection.update(changed, false);
            locker.unlock();
            // The reading side of the item list.
            locker.lock();
            const int rows = collection.result.getCount();
            if (rows > 0) {
                EXPECT_NE(nullptr, collection.find(collection.result.getId(rows - 1)));
            }
        }
    });
    int completed = 0;
    for (int round = 0; round < 6; ++round) {
        worker.request.flags = round % 2 ? 0 : SortFilterRequest::SCAN_ALL;
        ASSERT_TRUE(worker.thread.start(sortFilterProc, &worker));
        worker.thread.waitForUnlock(false);
        completed += worker.thread.wasKilled() ? 0 : 1;
    }
    storing.join();
    EXPECT_EQ(6, completed);
    EXPECT_EQ(6, endMessages);

    // Once the storing is over, a full run holds every item in order.
    worker.request.flags = SortFilterRequest::SCAN_ALL;
    ASSERT_TRUE(worker.thread.start(sortFilterProc, &worker));
    worker.thread.waitForUnlock(false);
    ASSERT_EQ(1800, collection.result.getCount());
    for (int row = 1; row < collection.result.getCount(); ++row)
        EXPECT_FALSE(worker.request.sortCriteria.less(collection.find(collection.result.getId(row)),
                                                      collection.find(collection.result.getId(row - 1))));
}

} // namespace
