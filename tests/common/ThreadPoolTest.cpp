/*
 * Checks which threads a pool accepts, hands back, stops and deletes. The probe is a set of tags
 * owned by the fixture: a loader adds its tag when it is destroyed, so the set shows at each step
 * what the pool has let go. Loaders are idle unless runUntilStopped is called, which gives the
 * tests both ended and running threads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

#include "common/ThreadPool.h"

using namespace zrcommon;

namespace {

// A parked loader: runs until it is asked to stop, or not at all; reports its deletion by name.
class LoaderThread : public ZRThread {
public:
    LoaderThread(std::wstring className, std::set<std::wstring>& deleted, std::wstring tag)
        : m_ClassName(std::move(className)), m_Deleted(deleted), m_Tag(std::move(tag))
    {
    }
    ~LoaderThread() override
    {
        // The thread function works on this object through a raw pointer, so the thread is told to
        // end here, before the members are destroyed.
        terminate(true, false);
        m_Deleted.insert(m_Tag);
    }
    std::wstring getRuntimeClassName() const override { return m_ClassName; }

    void runUntilStopped()
    {
        // The lambda captures nothing, so the object travels as the void pointer parameter.
        // ASSERT_TRUE needs a function that returns void, and a failure leaves only this function,
        // not the calling test.
        ASSERT_TRUE(start(
            [](void* parameter) -> unsigned {
                auto* self = static_cast<LoaderThread*>(parameter);
                while (!self->isTerminating())
                    std::this_thread::yield();
                self->threadKilled();
                self->unlock();
                return 0;
            },
            this));
    }

private:
    std::wstring m_ClassName;
    // Held by reference, so the set must outlive the loaders; as a fixture member it outlives the
    // pools, which are local to the test bodies.
    std::set<std::wstring>& m_Deleted;
    std::wstring m_Tag;
};

class ThreadPoolTest : public testing::Test {
protected:
    std::unique_ptr<ZRThread> loader(const std::wstring& className, const std::wstring& tag)
    {
        return std::make_unique<LoaderThread>(className, deleted, tag);
    }

    std::set<std::wstring> deleted;
};

TEST_F(ThreadPoolTest, KeepsOneThreadPerClassNameIgnoringCaseAndId)
{
    ThreadPool pool;
    auto kept = loader(L"FileLoaderThread", L"kept");
    // Remembered before the move empties the pointer, to prove later that take returns this very
    // object.
    ZRThread* keptAddress = kept.get();
    EXPECT_EQ(pool.add(std::move(kept), 5), nullptr);
    EXPECT_EQ(pool.add(loader(L"FileLoaderThread", L"other id"), 6), nullptr);
    EXPECT_EQ(pool.add(loader(L"ImageLoaderThread", L"other class"), 5), nullptr);
    EXPECT_EQ(pool.add(nullptr, 7), nullptr);

    // The name differs only in case and the id is the same, so the pool gives the new thread back
    // and the caller owns it.
    auto refused = pool.add(loader(L"fileloaderTHREAD", L"refused"), 5);
    ASSERT_NE(refused, nullptr);
    refused.reset();
    EXPECT_EQ(deleted, (std::set<std::wstring>{L"refused"}));

    EXPECT_EQ(pool.take(L"FileLoaderThread", 7), nullptr);
    EXPECT_EQ(pool.take(L"FILELOADERTHREAD", 5).get(), keptAddress);
    // The take above removed the entry, so a second one finds nothing.
    EXPECT_EQ(pool.take(L"FileLoaderThread", 5), nullptr);
    EXPECT_NE(pool.take(L"ImageLoaderThread", 5), nullptr);
    EXPECT_NE(pool.take(L"FileLoaderThread", 6), nullptr);
}

TEST_F(ThreadPoolTest, CleanupDeletesEndedThreadsAndStopsRunningOnesOnlyWhenAsked)
{
    ThreadPool pool;
    auto running = std::make_unique<LoaderThread>(L"FileLoaderThread", deleted, L"running");
    // The thread has to be started before add, because the move leaves this pointer empty.
    running->runUntilStopped();
    ASSERT_EQ(pool.add(std::move(running), 1), nullptr);
    ASSERT_EQ(pool.add(loader(L"FileLoaderThread", L"ended"), 2), nullptr);
    ASSERT_EQ(pool.add(loader(L"ImageLoaderThread", L"ended too"), 1), nullptr);

    // Loaders that were never started count as ended and go; the running one stays until cleanup
    // is called with true.
    pool.cleanup(false);
    EXPECT_EQ(deleted, (std::set<std::wstring>{L"ended", L"ended too"}));

    pool.cleanup(true);
    EXPECT_EQ(deleted, (std::set<std::wstring>{L"ended", L"ended too", L"running"}));
    EXPECT_EQ(pool.take(L"FileLoaderThread", 1), nullptr);
}

TEST_F(ThreadPoolTest, ThePoolStopsAndDeletesWhatItStillKeepsWhenItGoes)
{
    {
        // The inner block ends the pool's life before the set is checked.
        ThreadPool pool;
        auto running = std::make_unique<LoaderThread>(L"FileLoaderThread", deleted, L"running");
        running->runUntilStopped();
        ASSERT_EQ(pool.add(std::move(running), 1), nullptr);
    }
    EXPECT_EQ(deleted, (std::set<std::wstring>{L"running"}));
}

} // namespace
