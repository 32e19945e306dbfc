/*
 * Keeps one queue for posted and one for sent tasks, which runQueued() works off with the sent
 * ones first. A thread-local pointer ties a dispatcher to the thread that created it, at most one
 * at a time. One mutex guards the queues and the closed and woken flags, and m_Changed ends a wait
 * when work or a wake() arrives. Once close() has run, new tasks are refused.
 */
#include "platform/MessageDispatcher.h"

#include <stdexcept>

#include "platform/ExceptionGuard.h"
#include "platform/WindowRegistry.h"

namespace zrplatform {

namespace {
thread_local MessageDispatcher* t_pCurrent = nullptr;
}

MessageDispatcher::MessageDispatcher() : m_Owner(std::this_thread::get_id())
{
    if (t_pCurrent)
        throw std::logic_error("this thread has a message dispatcher already");
    t_pCurrent = this;
}

MessageDispatcher::~MessageDispatcher()
{
    close();
    if (t_pCurrent == this)
        t_pCurrent = nullptr;
}

MessageDispatcher* MessageDispatcher::forCurrentThread()
{
    return t_pCurrent;
}

bool MessageDispatcher::post(Task task)
{
    return enqueue(m_Posted, std::move(task));
}

bool MessageDispatcher::send(Task task)
{
    return enqueue(m_Sent, std::move(task));
}

bool MessageDispatcher::enqueue(std::deque<Task>& queue, Task task)
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_bClosed)
            return false;
        queue.push_back(std::move(task));
    }
    m_Changed.notify_all();
    // Called with the mutex released, so that it may call back into the dispatcher.
    onQueued();
    return true;
}

void MessageDispatcher::wake()
{
    {
        std::lock_guard lock(m_Mutex);
        // The flag stays set until a wait consumes it, so a wake() that comes before the wait is
        // not lost.
        m_bWoken = true;
    }
    m_Changed.notify_all();
    onWake();
}

bool MessageDispatcher::takeNext(bool sentOnly, Task& task)
{
    std::lock_guard lock(m_Mutex);
    std::deque<Task>* queue = !m_Sent.empty() ? &m_Sent : (!sentOnly && !m_Posted.empty() ? &m_Posted : nullptr);
    if (!queue)
        return false;
    task = std::move(queue->front());
    queue->pop_front();
    return true;
}

bool MessageDispatcher::runQueued(bool sentOnly)
{
    // Only as many as were waiting on entry, so that a busy poster cannot keep the loop here for ever.
    size_t pending = 0;
    {
        std::lock_guard lock(m_Mutex);
        pending = m_Sent.size() + (sentOnly ? 0 : m_Posted.size());
    }
    size_t ran = 0;
    Task task;
    while (ran < pending && takeNext(sentOnly, task)) {
        ++ran;
        try {
            task();
        } catch (...) {
            guardHandlerException(std::current_exception());
        }
        task = nullptr; // a sent task that never answered releases its sender with 0 here
    }
    return ran > 0;
}

void MessageDispatcher::waitForQueued(std::chrono::milliseconds slice, bool sentOnly)
{
    std::unique_lock lock(m_Mutex);
    // Also returns when the slice runs out, so a return does not prove that there is work.
    m_Changed.wait_for(lock, slice, [&] { return m_bWoken || !m_Sent.empty() || (!sentOnly && !m_Posted.empty()); });
    m_bWoken = false;
}

void MessageDispatcher::handleSentMessages(std::chrono::milliseconds slice)
{
    // Waits only if nothing ran, and then tries once more for what the wait brought in.
    if (runQueued(true))
        return;
    waitForQueued(slice, true);
    runQueued(true);
}

void MessageDispatcher::close()
{
    WindowRegistry::instance().removeAllOf(*this);
    // Declared outside the locked block, so the dropped tasks are destroyed after the mutex is
    // released; whatever their destruction sets off may then take it again.
    std::deque<Task> sent;
    std::deque<Task> posted;
    {
        std::lock_guard lock(m_Mutex);
        m_bClosed = true;
        sent.swap(m_Sent);
        posted.swap(m_Posted);
    }
    // Dropping a sent task releases its sender with a result of 0.
}

} // namespace zrplatform
