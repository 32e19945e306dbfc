/*
 * Checks a mutex that has to be created before use, and the locker that takes it for a scope.
 * Creation succeeds once per object. After that the owning thread may take the mutex repeatedly,
 * and each take needs its own release. The tests call release() directly to see whether a take is
 * left over.
 */
#include "common/ZRMutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(ZRMutex, CreatesOnce)
{
    ZRMutex mutex;
    EXPECT_FALSE(mutex.isCreated());
    EXPECT_TRUE(mutex.create());
    EXPECT_FALSE(mutex.create());
    EXPECT_TRUE(mutex.isCreated());
}

TEST(ZRMutex, LockerFailsOnMutexNeverCreated)
{
    ZRMutex mutex;
    ZRMutexLocker locker(mutex);
    EXPECT_FALSE(locker.lock());
    EXPECT_FALSE(locker.isLocked());
    // Unlocking a locker that holds nothing counts as success.
    EXPECT_TRUE(locker.unlock());
}

TEST(ZRMutex, OwnerMayTakeItAgainAndMustReleaseEachTake)
{
    ZRMutex mutex;
    ASSERT_TRUE(mutex.create());
    ZRMutexLocker outer(mutex);
    ZRMutexLocker inner(mutex);
    ASSERT_TRUE(outer.lock());
    ASSERT_TRUE(inner.lock());
    EXPECT_TRUE(inner.unlock());
    EXPECT_FALSE(inner.isLocked());

    // Starts as true, so only the other thread's result can make the check pass. The mutex is
    // still held through outer here.
    bool foreignRelease = true;
    std::thread([&] { foreignRelease = mutex.release(); }).join();
    EXPECT_FALSE(foreignRelease) << "only the owning thread can release";

    EXPECT_TRUE(outer.unlock());
    EXPECT_FALSE(mutex.release()) << "every take was released already";
}

TEST(ZRMutex, LockerReleasesOnScopeExit)
{
    ZRMutex mutex;
    ASSERT_TRUE(mutex.create());
    {
        ZRMutexLocker locker(mutex);
        ASSERT_TRUE(locker.lock());
        EXPECT_TRUE(locker.lock()) << "a second lock through the same locker takes nothing more";
    }
    // Had the second lock() taken the mutex again, one release at scope exit would leave a take
    // behind and this call would succeed.
    EXPECT_FALSE(mutex.release());
}

TEST(ZRMutex, ExcludesOtherThreads)
{
    ZRMutex mutex;
    ASSERT_TRUE(mutex.create());
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                ZRMutexLocker outer(mutex);
                ZRMutexLocker inner(mutex);
                if (outer.lock() && inner.lock()) {
                    // Read and write are separate steps, so two threads inside together could lose
                    // an increment and miss the total of 4 times 20000.
                    const long seen = counter;
                    counter = seen + 1;
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
}
