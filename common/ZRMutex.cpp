/*
 * Pairs a recursive mutex with an owner id, so a release by a thread that does not hold it is
 * refused. The locker's flag makes it take the mutex at most once.
 */
#include "common/ZRMutex.h"

#include <new>

bool ZRMutex::create()
{
    if (m_pMutex)
        return false;
    m_pMutex.reset(new (std::nothrow) std::recursive_mutex);
    return m_pMutex != nullptr;
}

bool ZRMutex::acquire()
{
    if (!m_pMutex)
        return false;
    m_pMutex->lock();
    m_Owner.store(std::this_thread::get_id());
    ++m_nDepth;
    return true;
}

bool ZRMutex::release()
{
    // Only the owner ever stores its own id, so a foreign thread can never see itself here.
    if (!m_pMutex || m_Owner.load() != std::this_thread::get_id())
        return false;
    // Cleared while the mutex is still held; after the unlock this could wipe out the id the next
    // owner has just stored.
    if (--m_nDepth == 0)
        m_Owner.store(std::thread::id());
    m_pMutex->unlock();
    return true;
}

ZRMutexLocker::~ZRMutexLocker()
{
    if (m_bLocked)
        m_Mutex.release();
}

bool ZRMutexLocker::lock()
{
    if (m_bLocked)
        return true;
    m_bLocked = m_Mutex.acquire();
    return m_bLocked;
}

bool ZRMutexLocker::unlock()
{
    if (!m_bLocked)
        return true;
    if (!m_Mutex.release())
        return false;
    m_bLocked = false;
    return true;
}
