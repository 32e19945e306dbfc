/*
 * Answers the current time in seconds, from an installed source if there is one and else from the
 * system clock; one mutex guards the source.
 */
#include "platform/Clock.h"

#include <chrono>
#include <mutex>

namespace zrplatform {

namespace {

std::mutex& sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

Clock::Source& source()
{
    static Clock::Source current;
    return current;
}

} // namespace

std::int64_t Clock::now()
{
    Source current;
    {
        // Only the copy is made under the lock. The source runs after its release, so it may
        // itself call now or setSource without a deadlock.
        std::lock_guard lock(sourceMutex());
        current = source();
    }
    if (current)
        return current();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Clock::setSource(Source newSource)
{
    std::lock_guard lock(sourceMutex());
    source() = std::move(newSource);
}

} // namespace zrplatform
