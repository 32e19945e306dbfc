/*
 * Holds one logger pointer for the process, null until set.
 */
#include "zrgui/ZRGUILog.h"

namespace {
ZRLog* theLog = nullptr;
}

void ZRGUISetLogPointer(ZRLog* log)
{
    if (theLog == nullptr)
        theLog = log;
}

ZRLog* ZRGUIGetLogPointer()
{
    return theLog;
}
