/*
 * Ties a registry entry to an object's lifetime, adding the handler under the calling thread's
 * dispatcher and removing it on destruction.
 */
#include "platform/WindowRegistration.h"

#include <stdexcept>

#include "platform/MessageDispatcher.h"
#include "platform/WindowRegistry.h"

namespace zrplatform {

namespace {
MessageDispatcher& currentDispatcher()
{
    MessageDispatcher* dispatcher = MessageDispatcher::forCurrentThread();
    if (!dispatcher)
        throw std::logic_error("a window needs a thread with a message dispatcher");
    return *dispatcher;
}
} // namespace

// When currentDispatcher throws, add has not run and no entry is left.
WindowRegistration::WindowRegistration(MessageHandler& handler)
    : m_hWnd(WindowRegistry::instance().add(handler, currentDispatcher()))
{
}

WindowRegistration::~WindowRegistration()
{
    // Does nothing if removeAllOf already dropped the entry.
    WindowRegistry::instance().remove(m_hWnd);
}

} // namespace zrplatform
