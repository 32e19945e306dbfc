#include "common/ZRStopWatch.h"

#include <ctime>

namespace zrcommon {

namespace {

// Millisecond ticks since the system started, wrapping at 32 bits like the system's tick count.
uint32_t getTickCount()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<uint32_t>(milliseconds);
}

} // namespace

void ZRStopWatch::start()
{
    startTick = getTickCount();
    stopped = false;
}

void ZRStopWatch::stop()
{
    stopTick = getTickCount();
    stopped = true;
}

double ZRStopWatch::getElapsedSeconds() const { return static_cast<uint32_t>(stopTick - startTick) * 0.001; }

} // namespace zrcommon
