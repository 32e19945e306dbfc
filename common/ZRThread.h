#pragma once
// The one way the program runs work in the background. The object stays with its owner; the worker
// procedure polls isTerminating, reports how it ended (threadDone or threadKilled), calls unlock last and
// returns. Derived classes keep their requests and results as members guarded by lockData/unlockData.
//
// A worker counts as running until its procedure has returned, and the object joins it before it goes.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zrplatform {
class MessageDispatcher;
}

namespace zrcommon {

using ZRThreadProc = unsigned (*)(void* parameter);

class ZRThread {
public:
    ZRThread() = default;
    ZRThread(const ZRThread&) = delete;
    ZRThread& operator=(const ZRThread&) = delete;
    // Asks a worker that still runs to stop and joins it. Owners stop their worker before that: the members of
    // a derived class are gone by the time this runs.
    virtual ~ZRThread();

    // The class name the thread pool keys parked threads by; every class that is parked overrides it.
    virtual std::wstring getRuntimeClassName() const { return L"ZRThread"; }

    void lockData() { m_DataLock.lock(); }
    void unlockData() { m_DataLock.unlock(); }

    // Holds the thread's data lock for as long as it lives.
    class DataLocker {
    public:
        explicit DataLocker(ZRThread& thread) : m_Thread(thread) { m_Thread.lockData(); }
        DataLocker(const DataLocker&) = delete;
        DataLocker& operator=(const DataLocker&) = delete;
        ~DataLocker() { m_Thread.unlockData(); }

    private:
        ZRThread& m_Thread;
    };

    // Starts `procedure(parameter)` on a new thread. False, with nothing started, while a worker runs or
    // when the system cannot create the thread.
    [[nodiscard]] bool start(ZRThreadProc procedure, void* parameter);

    // With stop: asks the worker to stop, waits until it has returned (every caller waits, also a second
    // one), then clears the request. Without: only clears the request. The wait with pumpMessages handles
    // all of the thread's messages; any wait on a thread with a message dispatcher handles at least the
    // messages sent to it, so a worker that sends to this thread never blocks its own stop. Never called
    // while holding lockData: the worker needs the lock to end.
    void terminate(bool stop, bool pumpMessages);
    void waitForUnlock(bool pumpMessages);

    // The worker's side.
    void unlock();
    void threadDone();
    void threadKilled();
    bool isTerminating();

    // An owner that gives up its worker asks it to stop without waiting.
    void requestStop();

    bool isRunning();
    bool isStopping();
    bool wasKilled();
    bool resetKilledFlag();

private:
    void run(ZRThreadProc procedure, void* parameter);
    void joinFinished();

    std::recursive_mutex m_DataLock;
    std::condition_variable_any m_Finished;
    std::thread m_WorkerThread;
    std::vector<zrplatform::MessageDispatcher*> m_WaitingDispatchers;
    bool m_bRunning = false;
    bool m_bStopRequested = false;
    bool m_bKilled = false;
};

} // namespace zrcommon
