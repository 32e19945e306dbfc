/*
 * Maps window handles to handlers and dispatchers under one mutex. Direct delivery goes through
 * localHandler, which answers only on the owning thread; queued delivery goes through queueFor.
 * The map holds plain pointers, so entries must be removed before their handler or dispatcher is
 * destroyed.
 */
#include "platform/WindowRegistry.h"

#include "platform/MessageDispatcher.h"

namespace zrplatform {

namespace {
std::uintptr_t idOf(HWND window)
{
    return reinterpret_cast<std::uintptr_t>(window);
}
} // namespace

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

HWND WindowRegistry::add(MessageHandler& handler, MessageDispatcher& dispatcher)
{
    std::lock_guard lock(m_Mutex);
    // Incremented before use, so the first id is 1 and a null handle matches no entry.
    const std::uintptr_t id = ++m_LastId;
    m_Windows.emplace(id, Entry{&handler, &dispatcher});
    return reinterpret_cast<HWND>(id);
}

void WindowRegistry::remove(HWND window)
{
    std::lock_guard lock(m_Mutex);
    m_Windows.erase(idOf(window));
}

void WindowRegistry::removeAllOf(const MessageDispatcher& dispatcher)
{
    std::lock_guard lock(m_Mutex);
    std::erase_if(m_Windows, [&](const auto& entry) { return entry.second.dispatcher == &dispatcher; });
}

bool WindowRegistry::contains(HWND window) const
{
    std::lock_guard lock(m_Mutex);
    return m_Windows.contains(idOf(window));
}

MessageHandler* WindowRegistry::localHandler(HWND window) const
{
    std::lock_guard lock(m_Mutex);
    const auto found = m_Windows.find(idOf(window));
    if (found == m_Windows.end() || !found->second.dispatcher->isOwnerThread())
        return nullptr;
    // The lock ends on return, so the handler itself may call the registry.
    return found->second.handler;
}

bool WindowRegistry::queueFor(HWND window, const std::function<bool(MessageDispatcher&)>& queue) const
{
    std::lock_guard lock(m_Mutex);
    const auto found = m_Windows.find(idOf(window));
    // Runs under the non-recursive mutex: a callback that calls the registry would deadlock.
    return found != m_Windows.end() && queue(*found->second.dispatcher);
}

} // namespace zrplatform
