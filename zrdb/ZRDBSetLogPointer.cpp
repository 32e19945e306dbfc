/*
 * Keeps the first non-null logger in an atomic pointer; later calls change nothing.
 */
#include "zrdb/ZRDBSetLogPointer.h"

#include <atomic>

namespace {
std::atomic<ZRLog*> g_pLog{nullptr};
}

void ZRDBSetLogPointer(ZRLog* log)
{
    ZRLog* none = nullptr;
    g_pLog.compare_exchange_strong(none, log);
}
