#pragma once
#include <cstdint>

namespace zrcommon {

// Start and stop ticks of a timed run; the owner reads the elapsed time once it has stopped.
struct ZRStopWatch {
    void reset() { stopped = false; }
    void start();
    void stop();
    // Stop tick minus start tick, taken as an unsigned 32-bit millisecond count, in seconds.
    double getElapsedSeconds() const;

    uint32_t startTick = 0;
    uint32_t stopTick = 0;
    bool stopped = false;
};

} // namespace zrcommon
