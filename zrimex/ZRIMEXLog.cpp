#include "zrimex/ZRIMEXLog.h"

#include "common/ZRLog.h"
#include "platform/Format.h"

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<ZRLog*> g_Log{nullptr};

} // namespace

void ZRIMEXSetLogPointer(ZRLog* log)
{
    ZRLog* none = nullptr;
    g_Log.compare_exchange_strong(none, log);
}

namespace zrimex {

void imexLog(int category, const char* format, ...)
{
    ZRLog* log = g_Log.load();
    // The print engine logs every row it lays out; unrouted lines are not even formatted.
    if (!log || !log->isRouted(category))
        return;
    va_list args;
    va_start(args, format);
    const std::string message = zrplatform::formatNarrowV(format, args);
    va_end(args);
    log->write(category, message);
}

} // namespace zrimex
