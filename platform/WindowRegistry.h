#pragma once
// The process-wide table of windows that receive messages: handle id -> handler and the dispatcher of the
// window's thread. Ids are never reused, so a stale handle stays unknown for good.
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/MessageTypes.h"

namespace zrplatform {

class MessageDispatcher;
class MessageHandler;

class WindowRegistry {
public:
    static WindowRegistry& instance();

    HWND add(MessageHandler& handler, MessageDispatcher& dispatcher);
    void remove(HWND window);
    void removeAllOf(const MessageDispatcher& dispatcher);
    bool contains(HWND window) const;

    // The handler when the window is known and belongs to the calling thread; null otherwise.
    MessageHandler* localHandler(HWND window) const;
    // Hands the window's dispatcher to `queue` while the window cannot be forgotten (so the dispatcher
    // cannot go either); false when the window is unknown.
    bool queueFor(HWND window, const std::function<bool(MessageDispatcher&)>& queue) const;

private:
    struct Entry {
        MessageHandler* handler;
        MessageDispatcher* dispatcher;
    };

    WindowRegistry() = default;

    mutable std::mutex m_Mutex;
    std::unordered_map<std::uintptr_t, Entry> m_Windows;
    std::uintptr_t m_LastId = 0;
};

} // namespace zrplatform
