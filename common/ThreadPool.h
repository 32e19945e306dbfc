#pragma once
// Keeps worker threads whose owner went away before they ended, so that a later owner of the same object
// can take the work back; deletes them once they have ended. Used from the user-interface thread only.
#include <map>
#include <memory>
#include <string>

#include "common/ZRThread.h"

namespace zrcommon {

class ThreadPool {
public:
    struct ThreadKey {
        int id;
        std::wstring name;
    };

    ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    // Stops (blocking) and deletes every thread still kept.
    virtual ~ThreadPool();

    // Keeps the thread under {its run-time class name, id}. When that key is taken already the pool keeps
    // the one it has and hands the new thread back: its owner then stops and deletes it.
    [[nodiscard]] std::unique_ptr<ZRThread> add(std::unique_ptr<ZRThread> thread, int id);
    // The thread kept under {name (case-insensitive), id}, which leaves the pool; null when there is none.
    std::unique_ptr<ZRThread> take(const std::wstring& name, int id);
    // Deletes the threads that have ended; with terminateRunning it first stops the others and waits.
    void cleanup(bool terminateRunning);

private:
    struct KeyLess {
        bool operator()(const ThreadKey& a, const ThreadKey& b) const;
    };

    std::map<ThreadKey, std::unique_ptr<ZRThread>, KeyLess> m_Threads;
};

} // namespace zrcommon
