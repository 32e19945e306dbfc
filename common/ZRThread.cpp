/*
 * Runs one worker at a time and lets its owner stop it and wait for it. start launches run, which
 * calls the procedure and then, under the data lock, clears the running flag and wakes the
 * waiters. A waiting thread sleeps on the condition variable or, if it has a message dispatcher,
 * keeps handling messages. The data lock guards the state flags, and the thread is joined only
 * once the running flag is down.
 */
#include "common/ZRThread.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "common/ZRLog.h"
#include "common/ZRTrace.h"
#include "platform/ExceptionGuard.h"
#include "platform/MessageDispatcher.h"

namespace zrcommon {

namespace {
const char SOURCE[] = ".\\zrthread";

// A waiting thread with a message loop handles its messages in slices this long; the worker's end wakes
// it at once in any case.
constexpr std::chrono::milliseconds kMessageSlice{10};

// The log category of errors.
constexpr int kErrorCategory = 10002;
} // namespace

ZRThread::~ZRThread()
{
    requestStop();
    waitForUnlock(false);
    joinFinished();
}

bool ZRThread::start(ZRThreadProc procedure, void* parameter)
{
    std::lock_guard lock(m_DataLock);
    if (m_bRunning)
        return false;
    // A finished worker's thread stays joinable, and assigning over it would end the process.
    // Joining under the lock does not deadlock, as that worker cleared m_bRunning in its last hold
    // of the lock.
    if (m_WorkerThread.joinable())
        m_WorkerThread.join();
    try {
        m_WorkerThread = std::thread(&ZRThread::run, this, procedure, parameter);
    } catch (const std::system_error&) {
        return false;
    }
    // Even if the procedure returns at once, run cannot clear the flag before it is set here,
    // because it needs the lock held by this method.
    m_bRunning = true;
    return true;
}

void ZRThread::run(ZRThreadProc procedure, void* parameter)
{
    // An exception must not leave the thread (that ends the process) nor leave the worker counted as running.
    try {
        procedure(parameter);
    } catch (...) {
        ZRLogPrint(kErrorCategory, "Worker thread ended by an exception: %s",
                   zrplatform::exceptionText(std::current_exception()).c_str());
    }
    // The last touch of this object by the worker: the owner's destructor joins this thread.
    std::lock_guard lock(m_DataLock);
    m_bRunning = false;
    m_Finished.notify_all();
    // Under this same lock hold no waiter can unlist its dispatcher, so each pointer is still
    // listed while it is woken.
    for (zrplatform::MessageDispatcher* dispatcher : m_WaitingDispatchers)
        dispatcher->wake();
}

void ZRThread::terminate(bool stop, bool pumpMessages)
{
    bool running = false;
    {
        std::lock_guard lock(m_DataLock);
        m_bStopRequested = stop;
        running = m_bRunning;
    }
    if (!stop)
        return;
    if (running)
        waitForUnlock(pumpMessages);
    {
        std::lock_guard lock(m_DataLock);
        // Cleared only after the wait, or the worker could miss the request; left set, it would
        // also reach the next worker, since start does not reset it.
        m_bStopRequested = false;
    }
    joinFinished();
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ZRThread::terminate (unlocked).\n");
}

void ZRThread::waitForUnlock(bool pumpMessages)
{
    zrplatform::MessageDispatcher* dispatcher = zrplatform::MessageDispatcher::forCurrentThread();
    if (!dispatcher) {
        std::unique_lock lock(m_DataLock);
        // The wait gives back one level of the recursive lock; a caller holding another level
        // would keep the worker from ending.
        m_Finished.wait(lock, [this] { return !m_bRunning; });
        return;
    }

    // Listed here, the dispatcher is woken by the worker's end, so no slice has to run out first.
    struct WaitingDispatcher {
        ZRThread& thread;
        zrplatform::MessageDispatcher* dispatcher;
        WaitingDispatcher(ZRThread& thread, zrplatform::MessageDispatcher* dispatcher)
            : thread(thread), dispatcher(dispatcher)
        {
            std::lock_guard lock(thread.m_DataLock);
            thread.m_WaitingDispatchers.push_back(dispatcher);
        }
        ~WaitingDispatcher()
        {
            std::lock_guard lock(thread.m_DataLock);
            auto& list = thread.m_WaitingDispatchers;
            // Handling messages may re-enter this wait on the same thread and list the dispatcher
            // twice, so just one entry is taken out.
            list.erase(std::find(list.begin(), list.end(), dispatcher));
        }
    } waiting(*this, dispatcher);

    while (isRunning()) {
        if (pumpMessages) {
            traceMessage(ZRTraceContext(SOURCE, __LINE__), L"Locking the main thread\n");
            dispatcher->handleMessages(kMessageSlice);
        } else
            dispatcher->handleSentMessages(kMessageSlice);
    }
}

void ZRThread::joinFinished()
{
    std::lock_guard lock(m_DataLock);
    if (!m_bRunning && m_WorkerThread.joinable())
        m_WorkerThread.join();
}

// Only traces and releases no waiter: that happens in run, after the procedure has returned.
void ZRThread::unlock()
{
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ZRThread::unlock (unlocking)\n");
}

void ZRThread::threadDone()
{
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"Thread done.\n");
}

void ZRThread::threadKilled()
{
    {
        std::lock_guard lock(m_DataLock);
        // Stays set through later runs until resetKilledFlag, as start does not clear it.
        m_bKilled = true;
    }
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"Thread terminated (was killed %d).\n", 1);
}

bool ZRThread::isTerminating()
{
    std::lock_guard lock(m_DataLock);
    return m_bStopRequested;
}

void ZRThread::requestStop()
{
    std::lock_guard lock(m_DataLock);
    m_bStopRequested = true;
}

bool ZRThread::isRunning()
{
    std::lock_guard lock(m_DataLock);
    return m_bRunning;
}

bool ZRThread::isStopping()
{
    std::lock_guard lock(m_DataLock);
    return m_bRunning && m_bStopRequested;
}

bool ZRThread::wasKilled()
{
    bool killed = false;
    {
        std::lock_guard lock(m_DataLock);
        killed = m_bKilled;
    }
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ZRThread::wasKilled %d\n", killed ? 1 : 0);
    return killed;
}

bool ZRThread::resetKilledFlag()
{
    bool killed = false;
    {
        std::lock_guard lock(m_DataLock);
        killed = m_bKilled;
        m_bKilled = false;
    }
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ZRTread::resetKilledFlag %d\n", 0);
    return killed;
}

} // namespace zrcommon
