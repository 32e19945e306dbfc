#pragma once
// What the design-mode tests share: the one message dispatcher of the user-interface thread, which the
// data engine announces its changes through.
#include "platform/qt/QtMessageDispatcher.h"

namespace designtest {

inline void useMessageDispatcher()
{
    static zrplatform::QtMessageDispatcher dispatcher;
}

} // namespace designtest
