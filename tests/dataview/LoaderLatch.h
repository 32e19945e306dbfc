#pragma once
// Holds every file and picture loader between reading and delivering while it is closed, so that a test
// sees a field while it loads. It starts closed.
#include "dataview/LoaderHook.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fwktest {

class LoaderLatch {
public:
    LoaderLatch()
    {
        dataview::LoaderHook::set([this] {
            std::unique_lock lock(m_Mutex);
            ++m_nWaiting;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return m_bOpen; });
            --m_nWaiting;
            m_Changed.notify_all();
        });
    }
    ~LoaderLatch()
    {
        dataview::LoaderHook::set(nullptr);
        open();
        // The loaders it let go have left it before it goes.
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_nWaiting == 0; });
    }
    LoaderLatch(const LoaderLatch&) = delete;
    LoaderLatch& operator=(const LoaderLatch&) = delete;

    void open()
    {
        const std::lock_guard lock(m_Mutex);
        m_bOpen = true;
        m_Changed.notify_all();
    }
    void close()
    {
        const std::lock_guard lock(m_Mutex);
        m_bOpen = false;
    }
    // False when no loader reached it within ten seconds.
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_nWaiting > 0; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_nWaiting = 0;
    bool m_bOpen = false;
};

} // namespace fwktest
