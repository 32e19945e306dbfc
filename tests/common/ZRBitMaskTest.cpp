/*
 * Exercises a set of bits held as wide text of 0s and 1s, with the lowest bit rightmost. Masks are
 * mostly built from literals through mask(), changed or combined, and compared by the text
 * getMask() returns, so a leftover leading zero counts as a difference. The table rows hold
 * operands and the expected text. The last two tests turn to copies, which must stay independent
 * of each other on one thread and across several.
 */
#include "common/ZRBitMask.h"
#include "common/ZRException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

using zrcommon::ZRBitMask;

namespace {

ZRBitMask mask(const wchar_t* text)
{
    return ZRBitMask(std::wstring(text));
}

struct BinaryCase {
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* expected;
};

} // namespace

TEST(ZRBitMask, BuiltFromTextIsNormalised)
{
    // Leading zeros are dropped, so 000101 is held as 101, while a zero to the right of a one
    // stays, as in 10.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"000101", L"101"}, {L"0000", L""}, {L"", L""}, {L"1", L"1"}, {L"10", L"10"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(mask(text).getMask(), expected) << text;
}

TEST(ZRBitMask, InvalidTextThrowsAndLeavesTheMaskUnchanged)
{
    for (const wchar_t* bad : {L"01a", L"1 0", L"2", L"-1"}) {
        ZRBitMask m = mask(L"11");
        try {
            m.setMask(bad);
            // Reached only if setMask returned normally; ADD_FAILURE records that and lets the
            // loop go on to the next text.
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const zrcommon::ZRException& e) {
            EXPECT_EQ(e.message, L"Trying to construct bitmask from invalid string.");
        }
        // The text has to be checked before the old one is replaced, so 11 survives the failed
        // call.
        EXPECT_EQ(m.getMask(), L"11");
    }
}

TEST(ZRBitMask, ZerosKeepTheirLengthUntilNormalised)
{
    // Building from a length does not normalise, so this mask differs from an empty one although
    // neither has a bit set.
    ZRBitMask zeros(3);
    EXPECT_EQ(zeros.getMask(), L"000");
    EXPECT_EQ(ZRBitMask(0).getMask(), L"");
    // A negative length is treated like zero.
    EXPECT_EQ(ZRBitMask(-2).getMask(), L"");
    EXPECT_NE(zeros, ZRBitMask());
    EXPECT_TRUE(zeros.none());
    EXPECT_FALSE(zeros.any());
    EXPECT_TRUE(ZRBitMask().none());
    EXPECT_TRUE(mask(L"1000").any());
    zeros.normalize();
    EXPECT_EQ(zeros, ZRBitMask());
}

TEST(ZRBitMask, ShiftLeftMakesSingleBits)
{
    ZRBitMask bit = mask(L"1");
    bit.shiftLeft(3);
    EXPECT_EQ(bit.getMask(), L"1000");
    // With no bit to move, shifting must not leave bare zeros behind.
    ZRBitMask empty;
    empty.shiftLeft(3);
    EXPECT_EQ(empty.getMask(), L"");
}

TEST(ZRBitMask, SetLength)
{
    // The right-hand end is kept: shortening 10110 to 3 drops the high bits and leaves 110, and
    // lengthening 1 to 3 pads on the left, giving 001.
    const std::tuple<const wchar_t*, int, const wchar_t*> cases[] = {
        {L"10110", 3, L"110"}, {L"1", 3, L"001"}, {L"101", 3, L"101"}, {L"101", 0, L""}, {L"", 2, L"00"},
    };
    for (auto [text, n, expected] : cases) {
        ZRBitMask m = mask(text);
        m.setLength(n);
        EXPECT_EQ(m.getMask(), expected) << text << " " << n;
    }
}

// Bit k is the k-th character from the right; a bit beyond the text, or below zero, is not in the set.
TEST(ZRBitMask, MembersCountFromTheRight)
{
    const std::pair<const wchar_t*, std::vector<int>> cases[] = {
        {L"1011", {0, 1, 3}}, {L"100", {2}}, {L"", {}}, {L"1", {0}},
    };
    for (const auto& [text, members] : cases) {
        const ZRBitMask m = mask(text);
        EXPECT_EQ(m.members(), members) << text;
        // Runs from below bit 0 to beyond the longest text, so positions outside the mask are
        // asked about too.
        for (int k = -1; k <= 5; ++k)
            EXPECT_EQ(m.contains(k), std::find(members.begin(), members.end(), k) != members.end()) << text << " " << k;
    }
    EXPECT_FALSE(ZRBitMask(4).contains(1)) << "zeros kept unnormalised";
}

TEST(ZRBitMask, AndOrAlignOnTheRight)
{
    // The shorter operand is read as if padded on the left: 101 & 1100 is 0101 & 1100, which gives
    // 100. The pair 1001 and 11 comes in both orders, so neither side may be taken for the longer
    // one.
    const BinaryCase andCases[] = {{L"101", L"1100", L"100"}, {L"1", L"10", L""},       {L"", L"111", L""},
                                   {L"110", L"110", L"110"},   {L"1001", L"11", L"1"},  {L"11", L"1001", L"1"},
                                   {L"1000", L"111", L""}};
    for (const BinaryCase& c : andCases) {
        EXPECT_EQ((mask(c.left) & mask(c.right)).getMask(), c.expected) << c.left << " & " << c.right;
        // Must agree with the operator: true exactly when the expected text has a first character.
        EXPECT_EQ(mask(c.left).intersects(mask(c.right)), *c.expected != 0) << c.left << " & " << c.right;
    }
    EXPECT_FALSE(ZRBitMask(3).intersects(ZRBitMask(5)));
    const BinaryCase orCases[] = {{L"101", L"1000", L"1101"}, {L"1", L"1", L"1"}, {L"", L"10", L"10"},
                                  {L"", L"", L""},            {L"1000", L"11", L"1011"}};
    for (const BinaryCase& c : orCases) {
        EXPECT_EQ((mask(c.left) | mask(c.right)).getMask(), c.expected) << c.left << " | " << c.right;
        ZRBitMask inPlace = mask(c.left);
        inPlace |= mask(c.right);
        EXPECT_EQ(inPlace.getMask(), c.expected) << c.left << " |= " << c.right;
    }
    EXPECT_EQ((ZRBitMask(4) | mask(L"1")).getMask(), L"1") << "the result is normalised";
    ZRBitMask zeros(4);
    zeros |= mask(L"1");
    EXPECT_EQ(zeros.getMask(), L"1") << "normalised in place too";
}

TEST(ZRBitMask, Inverted)
{
    // The number is a minimum length, not a cut. 101 over 5 is read as 00101 and flips to 11010;
    // 101 over 0 keeps its own three bits and flips to 010, normalised to 10.
    const std::tuple<const wchar_t*, int, const wchar_t*> cases[] = {
        {L"101", 5, L"11010"}, {L"101", 0, L"10"}, {L"", 2, L"11"}, {L"111", 2, L""}, {L"1", 1, L""},
    };
    for (auto [text, n, expected] : cases)
        EXPECT_EQ(mask(text).inverted(n).getMask(), expected) << text << " " << n;
}

// Removed: the bits of this mask that the other lacks; added: the other's bits that this one lacks.
TEST(ZRBitMask, Difference)
{
    // The flag picks the direction. For 1101 and 1011, false gives 100, the bit only the left has,
    // and true gives 10, the bit only the right has.
    const std::tuple<const wchar_t*, const wchar_t*, bool, const wchar_t*> cases[] = {
        {L"1101", L"1011", false, L"100"}, {L"1101", L"1011", true, L"10"}, {L"1", L"1100", true, L"1100"},
        {L"1100", L"1", false, L"1100"},   {L"1100", L"11111", false, L""}, {L"101", L"1", false, L"100"},
        {L"1", L"101", true, L"100"},      {L"", L"", false, L""},
    };
    for (auto [left, right, added, expected] : cases)
        EXPECT_EQ(mask(left).difference(mask(right), added).getMask(), expected) << left << " " << right << added;
}

TEST(ZRBitMask, ComparesTexts)
{
    // The order is that of the text, not of the number: 100 comes before 11 because its second
    // character is smaller.
    EXPECT_LT(mask(L"100"), mask(L"11"));
    EXPECT_FALSE(mask(L"11") < mask(L"100"));
    EXPECT_EQ(mask(L"0101"), mask(L"101"));
    EXPECT_NE(mask(L"101"), mask(L"1010"));
}

// Copies share their text: a change to one of them must reach no other.
TEST(ZRBitMask, AChangeToACopyReachesNoOtherCopy)
{
    // Each change starts from 1001 and is paired with the text the changed copy must then hold. In
    // m |= m both operands are the same object, so the right one must not be lost while the left
    // is rewritten.
    const std::pair<std::function<void(ZRBitMask&)>, const wchar_t*> changes[] = {
        {[](ZRBitMask& m) { m.setMask(L"11"); }, L"11"},
        {[](ZRBitMask& m) { m.setLength(2); }, L"01"},
        {[](ZRBitMask& m) { m.setLength(6); }, L"001001"},
        {[](ZRBitMask& m) { m.shiftLeft(2); }, L"100100"},
        {[](ZRBitMask& m) { m |= mask(L"10"); }, L"1011"},
        {[](ZRBitMask& m) { m |= m; }, L"1001"},
        {[](ZRBitMask& m) { m = m & mask(L"1"); }, L"1"},
        {[](ZRBitMask& m) { m = m.inverted(4); }, L"110"},
        {[](ZRBitMask& m) { m = ZRBitMask(); }, L""},
    };
    for (const auto& [change, expected] : changes) {
        const ZRBitMask original = mask(L"1001");
        ZRBitMask copy = original;
        ZRBitMask other = copy;
        change(copy);
        EXPECT_EQ(copy.getMask(), expected);
        EXPECT_EQ(original.getMask(), L"1001") << expected;
        EXPECT_EQ(other.getMask(), L"1001") << expected;
        // Changes a second holder after the first, which neither the original nor the changed copy
        // may notice.
        other |= mask(L"100000");
        EXPECT_EQ(original.getMask(), L"1001") << expected;
        EXPECT_EQ(copy.getMask(), expected);
    }
}

TEST(ZRBitMask, CopiesChangedOnSeveralThreadsKeepTheirOwnBits)
{
    const ZRBitMask shared = ZRBitMask(64) | mask(L"1");
    // Sized before the threads start, so each writes to its own element and the vector never
    // reallocates under them.
    std::vector<ZRBitMask> results(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared, &results, t] {
            for (int round = 0; round < 200; ++round) {
                ZRBitMask copy = shared;
                ZRBitMask bit(1);
                bit.setMask(L"1");
                // Thread t sets bit t + 1, which no other thread uses, so a bit leaking between
                // copies would show up in members().
                bit.shiftLeft(t + 1);
                copy |= bit;
                results[static_cast<size_t>(t)] = copy;
            }
        });
    }
    // The results may be read only after the joins, and a std::thread destroyed while still
    // joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared.getMask(), L"1");
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(results[static_cast<size_t>(t)].members(), (std::vector<int>{0, t + 1})) << t;
}
