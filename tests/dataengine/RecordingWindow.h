/*
 * Lets a test see which messages reached a window and react to them as they arrive. handleMessage
 * appends each message to a list and then runs an optional callback; afterwards a test reads the
 * list whole or filtered by message number.
 */
#pragma once
// A window that records every message it receives, registered on the test thread's own dispatcher.
#include <functional>
#include <vector>

#include "platform/MessageHandler.h"
#include "platform/PlainMessageDispatcher.h"
#include "platform/WindowRegistration.h"

namespace dataengine::test {

struct Message {
    zrplatform::UINT message;
    zrplatform::WPARAM wParam;
    zrplatform::LPARAM lParam;

    bool operator==(const Message&) const = default;
};

class RecordingWindow : public zrplatform::MessageHandler {
public:
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override
    {
        messages.push_back(Message{message, wParam, lParam});
        // The callback gets a reference into the vector, which is valid only until the vector
        // grows or is cleared.
        if (onMessage)
            onMessage(messages.back());
        return 0;
    }

    std::vector<Message> of(zrplatform::UINT message) const
    {
        std::vector<Message> found;
        for (const Message& m : messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    std::vector<Message> messages;
    std::function<void(const Message&)> onMessage;
};

// The test thread's dispatcher and one registered recording window.
struct RecordingWindowOnThisThread {
    zrplatform::PlainMessageDispatcher dispatcher;
    RecordingWindow window;
    // Built last from a window that already exists and destroyed first, while window and
    // dispatcher are still alive.
    zrplatform::WindowRegistration registration{window};

    zrplatform::HWND handle() const { return registration.handle(); }
};

} // namespace dataengine::test
