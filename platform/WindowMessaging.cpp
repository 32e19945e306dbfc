#include "platform/WindowMessaging.h"

#include <future>
#include <memory>

#include "platform/MessageDispatcher.h"
#include "platform/MessageHandler.h"
#include "platform/WindowRegistry.h"

namespace zrplatform {

namespace {
// Runs on the window's thread when the message's turn comes; the window may have gone meanwhile.
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageHandler* handler = WindowRegistry::instance().localHandler(window);
    return handler ? handler->handleMessage(message, wParam, lParam) : 0;
}
} // namespace

LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRegistry& registry = WindowRegistry::instance();
    if (MessageHandler* handler = registry.localHandler(window))
        return handler->handleMessage(message, wParam, lParam);

    // Only the queued task holds the promise: when the task is dropped unrun, the wait below ends.
    auto reply = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> result = reply->get_future();
    const bool queued = registry.queueFor(window, [&](MessageDispatcher& dispatcher) {
        return dispatcher.send([window, message, wParam, lParam, reply = std::move(reply)] {
            reply->set_value(deliver(window, message, wParam, lParam));
        });
    });
    if (!queued)
        return 0;
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;
    }
}

bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowRegistry::instance().queueFor(window, [&](MessageDispatcher& dispatcher) {
        return dispatcher.post([window, message, wParam, lParam] { deliver(window, message, wParam, lParam); });
    });
}

bool isWindow(HWND window)
{
    return WindowRegistry::instance().contains(window);
}

} // namespace zrplatform
