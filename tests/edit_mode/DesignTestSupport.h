#pragma once
// What the design-mode tests share: the one message dispatcher of the user-interface thread, which the
// data engine announces its changes through.
#include "platform/MessageDispatcher.h"
#include "platform/qt/QtMessageDispatcher.h"

namespace designtest {

// Made on first use unless the thread has one already (the form window's tests make their own).
inline void useMessageDispatcher()
{
    if (zrplatform::MessageDispatcher::forCurrentThread() == nullptr)
        static zrplatform::QtMessageDispatcher dispatcher;
}

} // namespace designtest
