#include "platform/PlainMessageDispatcher.h"

namespace zrplatform {

PlainMessageDispatcher::~PlainMessageDispatcher()
{
    // Closed while this object is whole: a poster on another thread may be calling onQueued.
    close();
}

void PlainMessageDispatcher::handleMessages(std::chrono::milliseconds slice)
{
    if (runQueued(false))
        return;
    waitForQueued(slice, false);
    runQueued(false);
}

} // namespace zrplatform
