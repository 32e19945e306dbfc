/*
 * Checks a guard that sets or clears the masked bits of a flag word while it lives and restores
 * them on destruction, leaving changes to the other bits alone.
 */
#include <gtest/gtest.h>

#include "common/ZRStateLocker.h"

using zrcommon::ZRStateLocker;

namespace {

struct StateLockerCase {
    int flags;
    int bits;
    bool set;
    int during;
};

class ZRStateLockerTest : public testing::TestWithParam<StateLockerCase> {};

TEST_P(ZRStateLockerTest, ChangesTheBitsForItsLifetimeAndRestoresExactlyWhatItFound)
{
    const StateLockerCase& c = GetParam();
    int flags = c.flags;
    {
        ZRStateLocker locker(flags, c.bits, c.set);
        EXPECT_EQ(flags, c.during);
        flags ^= 0x100; // a bit outside the locker's mask changes meanwhile and keeps its new value
    }
    // With flags 0b0011 and mask 0b0110 cleared, the word goes to 0b0001, then 0x101, and ends as
    // 0x103.
    EXPECT_EQ(flags, c.flags ^ 0x100);
}

// Bits that already had the wanted state tell a restore from a plain inversion: 0b0110 set with
// mask 0b0110 must end as 0b0110.
INSTANTIATE_TEST_SUITE_P(Cases, ZRStateLockerTest,
                         testing::Values(StateLockerCase{0b0000, 0b0110, true, 0b0110},
                                         StateLockerCase{0b0110, 0b0110, true, 0b0110},
                                         StateLockerCase{0b1010, 0b0110, true, 0b1110},
                                         StateLockerCase{0b0111, 0b0110, false, 0b0001},
                                         StateLockerCase{0b0011, 0b0110, false, 0b0001},
                                         StateLockerCase{0b1001, 0b0110, false, 0b1001}));

} // namespace
