#pragma once
// A window that receives window messages under its own handle for as long as it lives. Construct it on the
// window's thread, which must have a message dispatcher.
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"

namespace zrplatform {

class MessageWindow : public MessageHandler {
public:
    MessageWindow() : m_Registration(*this) {}
    HWND handle() const { return m_Registration.handle(); }

private:
    WindowRegistration m_Registration;
};

} // namespace zrplatform
