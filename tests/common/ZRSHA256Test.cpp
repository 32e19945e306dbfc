/*
 * Checks a SHA-256 object that calculates a digest from bytes or takes over a stored one, and then
 * verifies data against it. Digests are compared as lower-case hex with the known values for empty
 * input and for abc. A stored digest of the wrong length, or use after the digest has been moved
 * away, has to raise an error whose text is checked through failureOf.
 */
#include "common/crypt/ZRCryptException.h"
#include "common/crypt/ZRSHA256.h"

#include "CryptFailure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace zrcrypt;
using zrcommon::ZRByteBuffer;

namespace {

std::string hexOf(const unsigned char* bytes, int n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) {
        // The high half comes first: 0xE3 gives e and then 3. Unsigned bytes keep both indexes
        // between 0 and 15.
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 0xF];
    }
    return s;
}

ZRByteBuffer bufferOf(const std::string& s)
{
    return ZRByteBuffer(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int32_t>(s.size()));
}

using crypttest::failureOf;

const char* const EMPTY_DIGEST = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const char* const ABC_DIGEST = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

} // namespace

TEST(ZRSHA256, CalculatesKnownDigests)
{
    ZRSHA256 hash;
    // Empty input has a digest too, and with length 0 the pointer may be null.
    hash.calculate(nullptr, 0);
    EXPECT_EQ(hexOf(hash.getBuffer(), 32), EMPTY_DIGEST);
    EXPECT_TRUE(hash.verify(ZRByteBuffer()));
    EXPECT_FALSE(hash.verify(bufferOf("abc")));

    // Uses the same object again: the new digest must replace the old one and not continue from
    // it.
    hash.calculate(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(hexOf(hash.getBuffer(), 32), ABC_DIGEST);
    EXPECT_TRUE(hash.verify(bufferOf("abc")));
    EXPECT_FALSE(hash.verify(bufferOf("abd")));
}

TEST(ZRSHA256, InitializeTakesOnlyThirtyTwoBytes)
{
    ZRSHA256 stored;
    stored.calculate(reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char bytes[33] = {};
    // One byte too few and one too many. The array holds 33 bytes, so both lengths stay inside it,
    // and the old digest has to survive each refusal.
    for (int length : {31, 33}) {
        EXPECT_EQ(failureOf([&] { stored.initialize(bytes, length); }),
                  "ZRSHA256 wrong length of the initialization buffer");
        EXPECT_EQ(hexOf(stored.getBuffer(), 32), ABC_DIGEST);
    }

    ZRSHA256 restored;
    // Only the 32 digest bytes are handed over, and they are enough to verify the text later.
    restored.initialize(stored.getBuffer(), 32);
    EXPECT_TRUE(restored.verify(bufferOf("abc")));
}

TEST(ZRSHA256, CopiesAreIndependent)
{
    ZRSHA256 original;
    original.calculate(nullptr, 0);
    ZRSHA256 copy(original);
    ZRSHA256 assigned;
    assigned = original;
    // Changing the original after both copies were made would show in them if they shared its
    // storage.
    original.calculate(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(hexOf(copy.getBuffer(), 32), EMPTY_DIGEST);
    EXPECT_EQ(hexOf(assigned.getBuffer(), 32), EMPTY_DIGEST);
    EXPECT_EQ(hexOf(original.getBuffer(), 32), ABC_DIGEST);
}

TEST(ZRSHA256, DigestWithoutStorageRaises)
{
    ZRSHA256 hash;
    hash.calculate(nullptr, 0);
    // The move takes the digest out of hash, so both calls on hash below must raise.
    ZRSHA256 moved(std::move(hash));
    EXPECT_TRUE(moved.verify(ZRByteBuffer()));
    EXPECT_EQ(failureOf([&] { hash.getBuffer(); }), "ZRSHA256::getBuffer: returning pointer to unitinialized hash.");
    EXPECT_EQ(failureOf([&] { hash.verify(ZRByteBuffer()); }),
              "ZRSHA256::verify: verifying hash that haven't been initialized.");
}
