/*
 * Owns threads in a map ordered by class name and then id. An owner parts with a thread through
 * add, which moves it into the map or returns it, and a later one gets it back through take, which
 * removes the entry. cleanup drops entries whose thread no longer runs, and the destructor uses
 * its terminating form.
 */
#include "common/ThreadPool.h"

#include "common/ZRTrace.h"
#include "platform/Text.h"

namespace zrcommon {

namespace {
const char SOURCE[] = ".\\threadpool";
}

bool ThreadPool::KeyLess::operator()(const ThreadKey& a, const ThreadKey& b) const
{
    // Names that differ only in case compare as 0, so {3, "Load"} and {3, "LOAD"} are one key.
    const int byName = zrplatform::compareNoCase(a.name, b.name);
    return byName != 0 ? byName < 0 : a.id < b.id;
}

ThreadPool::~ThreadPool()
{
    cleanup(true);
}

std::unique_ptr<ZRThread> ThreadPool::add(std::unique_ptr<ZRThread> thread, int id)
{
    if (!thread)
        return nullptr;
    ThreadKey key{id, thread->getRuntimeClassName()};
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ThreadPool: preparing to add thread {%s, %d}\n", key.name.c_str(),
                 id);
    if (m_Threads.contains(key))
        return thread;
    // Traced before the emplace, which moves the name out of key.
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ThreadPool: adding thread {%s, %d}\n", key.name.c_str(), id);
    m_Threads.emplace(std::move(key), std::move(thread));
    return nullptr;
}

std::unique_ptr<ZRThread> ThreadPool::take(const std::wstring& name, int id)
{
    const auto found = m_Threads.find(ThreadKey{id, name});
    if (found == m_Threads.end()) {
        traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ThreadPool: NOT found thread {%s, %d}\n", name.c_str(), id);
        return nullptr;
    }
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ThreadPool: found thread {%s, %d}\n", name.c_str(), id);
    std::unique_ptr<ZRThread> thread = std::move(found->second);
    m_Threads.erase(found);
    return thread;
}

void ThreadPool::cleanup(bool terminateRunning)
{
    for (auto entry = m_Threads.rbegin(); entry != m_Threads.rend();) {
        ZRThread& thread = *entry->second;
        if (terminateRunning && thread.isRunning())
            thread.terminate(true, false);
        // Asked again after terminate, so only an ended thread is erased. std::next(entry).base()
        // is the forward iterator to entry's own element; erase returns its successor, whose
        // reverse iterator stands at the next smaller key.
        if (thread.isRunning())
            ++entry;
        else
            entry = std::make_reverse_iterator(m_Threads.erase(std::next(entry).base()));
    }
}

} // namespace zrcommon
