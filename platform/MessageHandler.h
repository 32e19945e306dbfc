#pragma once
// What a window implements to receive window messages.
#include "platform/MessageTypes.h"

namespace zrplatform {

class MessageHandler {
public:
    virtual ~MessageHandler() = default;

    // Runs on the window's own thread; the result is what sendMessage returns to the sender.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

} // namespace zrplatform
