#pragma once
// The message loop of one thread, as the message layer and the waits for worker threads see it.
// Tasks are queued from any thread and run on the owning thread: sent ones before posted ones, each kind in
// the order queued. A thread has at most one dispatcher; it belongs to the thread that constructs it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zrplatform {

class MessageDispatcher {
public:
    using Task = std::function<void()>;

    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;
    virtual ~MessageDispatcher();

    // The dispatcher of the calling thread, null when it has none.
    static MessageDispatcher* forCurrentThread();
    bool isOwnerThread() const { return std::this_thread::get_id() == m_Owner; }

    // Any thread. False (and the task is dropped) once the dispatcher is closing.
    bool post(Task task);
    bool send(Task task);

    // Owner thread. Handles everything that is pending, the thread's other events included; when nothing is,
    // waits up to `slice` for something to arrive (or for `wake`).
    virtual void handleMessages(std::chrono::milliseconds slice) = 0;
    // Owner thread. Runs pending sent tasks only, waiting up to `slice` for one; used by waits that must not
    // run posted work but must never leave a sender blocked.
    void handleSentMessages(std::chrono::milliseconds slice);

    // Any thread: makes a waiting handleMessages or handleSentMessages return now.
    void wake();

protected:
    MessageDispatcher();

    // Runs the tasks queued on entry one at a time (so a nested loop continues in order), sent ones first.
    // What a task throws goes to the exception guard. Returns whether any ran.
    bool runQueued(bool sentOnly);
    // Waits on the queue itself until a task (a sent one, with sentOnly) is queued, `wake` is called, or the
    // slice has passed.
    void waitForQueued(std::chrono::milliseconds slice, bool sentOnly);
    // Stops queuing, forgets the windows of this thread and drops what is queued (a blocked sender then gets
    // 0). Derived destructors call it first, before their own parts go.
    void close();

    // Called after a task was queued or `wake` was called, outside the queue's lock.
    virtual void onQueued() {}
    virtual void onWake() {}

private:
    bool enqueue(std::deque<Task>& queue, Task task);
    bool takeNext(bool sentOnly, Task& task);

    const std::thread::id m_Owner;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Task> m_Sent;
    std::deque<Task> m_Posted;
    bool m_bWoken = false;
    bool m_bClosed = false;
};

} // namespace zrplatform
