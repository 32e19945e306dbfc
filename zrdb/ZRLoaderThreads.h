#pragma once
#include "zrdb/ZRRecordContext.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zrdb {

// Threads that run the jobs of one batch of a load at a time, while the thread that started the batch goes
// on with other work (reading the next rows, filing the last ones); finishing the batch makes that thread
// join in until every job of it has run. Every thread works with the record context the load runs with.
// Jobs must not throw. Going, it lets the jobs already running end and starts no other.
class ZRLoaderThreads {
public:
    ZRLoaderThreads(unsigned threads, const ZRRecordContext& context);
    ZRLoaderThreads(const ZRLoaderThreads&) = delete;
    ZRLoaderThreads& operator=(const ZRLoaderThreads&) = delete;
    ~ZRLoaderThreads();

    // Runs job(0) to job(count - 1), in any order, on the threads; returns at once. The batch started
    // before must be finished.
    void start(size_t count, std::function<void(size_t)> job);
    // Returns once every job of the started batch has run, running jobs of it meanwhile.
    void finish();

private:
    struct Batch {
        std::function<void(size_t)> job;
        size_t count = 0;
        std::atomic<size_t> next{0};
        std::atomic<size_t> done{0};
    };

    void serve(const ZRRecordContext& context);
    // Claims and runs one turn of the batch's jobs; false when none was left to claim.
    bool runTurn(Batch& batch);

    static constexpr size_t kJobsPerTurn = 16;

    std::mutex m_Mutex;
    std::condition_variable m_Started;
    std::condition_variable m_Finished;
    std::shared_ptr<Batch> m_pBatch; // the batch the threads serve
    bool m_bStopping = false;
    std::vector<std::thread> m_Threads;
};

} // namespace zrdb
