#include "platform/PlainMessageDispatcher.h"

namespace zrplatform {

void PlainMessageDispatcher::handleMessages(std::chrono::milliseconds slice)
{
    if (runQueued(false))
        return;
    waitForQueued(slice, false);
    runQueued(false);
}

} // namespace zrplatform
