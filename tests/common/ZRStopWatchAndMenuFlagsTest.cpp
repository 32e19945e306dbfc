/*
 * Checks the tick arithmetic and running state of a stopwatch, and how menu item flags change when
 * an item is enabled or disabled.
 */
#include "common/ZRMenuFlags.h"
#include "common/ZRStopWatch.h"

#include <gtest/gtest.h>

using namespace zrcommon;

TEST(ZRStopWatch, ElapsedSecondsSurviveTheTickWrap)
{
    ZRStopWatch watch;
    // Unsigned subtraction wraps: 0x100 minus 0xFFFFFF00 is 0x200, which is 512 milliseconds.
    watch.startTick = 0xFFFFFF00u;
    watch.stopTick = 0x100u;
    EXPECT_DOUBLE_EQ(watch.getElapsedSeconds(), 0.512);
}

TEST(ZRStopWatch, StartAndStopRecordTicks)
{
    ZRStopWatch watch;
    watch.start();
    EXPECT_FALSE(watch.stopped);
    watch.stop();
    EXPECT_TRUE(watch.stopped);
    EXPECT_LT(watch.getElapsedSeconds(), 3600.0);
    watch.reset();
    EXPECT_FALSE(watch.stopped);
}

TEST(MenuFlags, EnableAndDisable)
{
    // Disabling sets both low bits and enabling clears both; 0x0802 becomes 0x0803 and keeps its
    // higher bit.
    const struct {
        uint32_t flags;
        bool enabled;
        uint32_t expected;
    } cases[] = {{0x0000, false, 0x0003}, {0x0003, true, 0x0000}, {0x0801, true, 0x0800},
                 {0x0802, false, 0x0803}, {0x0000, true, 0x0000}};
    for (const auto& c : cases)
        EXPECT_EQ(menuItemFlags(c.flags, c.enabled), c.expected) << c.flags << " " << c.enabled;
}
