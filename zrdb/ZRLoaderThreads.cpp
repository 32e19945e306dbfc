/*
 * Workers wait for a batch other than the one they served last, then claim turns of jobs from its
 * atomic counter until none is left. finish() claims turns the same way, then waits until the done
 * count reaches the job count. The mutex guards the batch pointer and the stop flag; claims go
 * without it.
 */
#include "zrdb/ZRLoaderThreads.h"

#include "zrdb/ZRRecordContextScope.h"

#include <algorithm>

namespace zrdb {

ZRLoaderThreads::ZRLoaderThreads(unsigned threads, const ZRRecordContext& context)
{
    m_Threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        m_Threads.emplace_back([this, context] { serve(context); });
}

ZRLoaderThreads::~ZRLoaderThreads()
{
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStopping = true;
        if (m_pBatch)
            m_pBatch->next = m_pBatch->count; // nothing more is claimed
    }
    m_Started.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void ZRLoaderThreads::start(size_t count, std::function<void(size_t)> job)
{
    // A new object per batch lets a late worker still holding the old one find its counter used
    // up, not claim new jobs by mistake.
    auto batch = std::make_shared<Batch>();
    batch->job = std::move(job);
    batch->count = count;
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_pBatch = std::move(batch);
    }
    m_Started.notify_all();
}

void ZRLoaderThreads::finish()
{
    std::shared_ptr<Batch> batch;
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        batch = m_pBatch;
    }
    if (!batch)
        return;
    while (runTurn(*batch)) {
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Finished.wait(lock, [&] { return batch->done == batch->count; });
}

void ZRLoaderThreads::serve(const ZRRecordContext& context)
{
    const ZRRecordContextScope records(context);
    std::shared_ptr<Batch> served;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // Holding the served batch keeps its address taken, so a new batch always compares as
            // different.
            m_Started.wait(lock, [&] { return m_bStopping || m_pBatch != served; });
            if (m_bStopping)
                return;
            served = m_pBatch;
        }
        while (runTurn(*served)) {
        }
    }
}

bool ZRLoaderThreads::runTurn(Batch& batch)
{
    // With 40 jobs the turns start at 0, 16 and 32, the last running 8 jobs; the next claim gets
    // 48 and ends.
    const size_t first = batch.next.fetch_add(kJobsPerTurn);
    if (first >= batch.count)
        return false;
    const size_t end = std::min(first + kJobsPerTurn, batch.count);
    for (size_t i = first; i < end; ++i)
        batch.job(i);
    // Only the turn that completes the count notifies. Taking the mutex keeps the signal from
    // falling between the waiter's check and its sleep.
    if (batch.done.fetch_add(end - first) + (end - first) == batch.count) {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Finished.notify_all();
    }
    return true;
}

} // namespace zrdb
