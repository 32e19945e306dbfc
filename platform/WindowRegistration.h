#pragma once
// A window's entry in the window registry for as long as the window lives: construct it on the window's
// thread (which must have a message dispatcher) and let it go with the window.
#include "platform/MessageTypes.h"

namespace zrplatform {

class MessageHandler;

class WindowRegistration {
public:
    // Throws std::logic_error when the calling thread has no message dispatcher.
    explicit WindowRegistration(MessageHandler& handler);
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;
    ~WindowRegistration();

    HWND handle() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

} // namespace zrplatform
