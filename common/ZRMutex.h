#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A mutex that behaves like a Win32 mutex: it exists only once created, its owning thread may take it
// again (each take needs its own release), and only the owner can release it.
class ZRMutex {
public:
    ZRMutex() = default;
    ZRMutex(const ZRMutex&) = delete;
    ZRMutex& operator=(const ZRMutex&) = delete;
    virtual ~ZRMutex() = default;

    // False when the mutex exists already or cannot be made.
    bool create();
    bool isCreated() const { return m_pMutex != nullptr; }

    // Waits without time-out; false when the mutex was never created.
    bool acquire();
    // False when the calling thread does not own the mutex.
    bool release();

private:
    std::unique_ptr<std::recursive_mutex> m_pMutex;
    std::atomic<std::thread::id> m_Owner{};
    int m_nDepth = 0;
};

// A scoped lock on a ZRMutex: constructing it does not lock; locking is an explicit call, and a lock
// still held is released when the locker goes.
class ZRMutexLocker {
public:
    explicit ZRMutexLocker(ZRMutex& mutex) : m_Mutex(mutex) {}
    ZRMutexLocker(const ZRMutexLocker&) = delete;
    ZRMutexLocker& operator=(const ZRMutexLocker&) = delete;
    virtual ~ZRMutexLocker();

    bool lock();
    bool unlock();
    bool isLocked() const { return m_bLocked; }

private:
    ZRMutex& m_Mutex;
    bool m_bLocked = false;
};
