#pragma once
// A dispatcher with no event loop but its own queue: the thread that owns it handles messages by calling
// handleMessages. For threads without Qt and for tests.
#include "platform/MessageDispatcher.h"

namespace zrplatform {

class PlainMessageDispatcher : public MessageDispatcher {
public:
    PlainMessageDispatcher() = default;
    ~PlainMessageDispatcher() override;

    void handleMessages(std::chrono::milliseconds slice) override;
};

} // namespace zrplatform
