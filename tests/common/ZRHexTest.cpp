/*
 * Checks the conversion between bytes and hexadecimal text, and the index-based scrambling of a
 * buffer. Tables of cases compare each returned ZRByteBuffer with a plain vector or string built
 * from its data pointer and length. Refused input has to surface as a ZRCryptException.
 */
#include "common/crypt/ZRCryptException.h"
#include "common/crypt/ZRHex.h"
#include "common/crypt/ZRScramble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace zrcrypt;
using zrcommon::ZRByteBuffer;

namespace {

std::vector<unsigned char> bytesOf(const ZRByteBuffer& b)
{
    return std::vector<unsigned char>(b.data, b.data + b.length);
}

std::string textOf(const ZRByteBuffer& b)
{
    // Takes the text by its length, so the check does not depend on a terminating zero after the
    // digits.
    return std::string(reinterpret_cast<const char*>(b.data), static_cast<size_t>(b.length));
}

} // namespace

TEST(ZRHex, BytesToHexIsUpperCaseWithoutSeparators)
{
    struct Case { std::vector<unsigned char> bytes; std::string hex; };
    const Case cases[] = {
        {{}, ""},
        {{0x00, 0xAB, 0xFF}, "00ABFF"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xCD, 0xEF, 0x10}, "0123456789CDEF10"},
    };
    for (const auto& c : cases) {
        const ZRByteBuffer hex = bytesToHex(c.bytes.data(), static_cast<int>(c.bytes.size()));
        // Two digits per byte and no terminator counted: three bytes give a length of 6.
        EXPECT_EQ(hex.length, static_cast<int32_t>(2 * c.bytes.size()));
        EXPECT_EQ(textOf(hex), c.hex);
    }
}

TEST(ZRHex, HexToBytesTakesBothCasesAndDropsAnOddDigit)
{
    struct Case { std::string hex; std::vector<unsigned char> bytes; };
    const Case cases[] = {
        {"", {}},
        {"00abFF", {0x00, 0xAB, 0xFF}},
        {"00ABF", {0x00, 0xAB}},
        {"7", {}},
        {"fEdC", {0xFE, 0xDC}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesOf(hexToBytes(c.hex.data(), static_cast<int>(c.hex.size()))), c.bytes) << c.hex;
}

TEST(ZRHex, HexToBytesRefusesOtherCharacters)
{
    // The explicit size 2 keeps the zero byte in the last text. Without it the string would be a
    // lone A, an odd digit that is dropped without an exception.
    for (const std::string& text : std::vector<std::string>{"0G", "00 AB", "0x1F", "\xC3\xA9", std::string("A\0", 2)}) {
        try {
            hexToBytes(text.data(), static_cast<int>(text.size()));
            ADD_FAILURE() << "no exception for " << text;
        } catch (const ZRCryptException& e) {
            EXPECT_EQ(e.GetErrorType(), CryptoPP::Exception::OTHER_ERROR);
        }
    }
}

TEST(ZRHex, BytesToHexRefusesALengthWhoseTextWouldNotFit)
{
    // Refused before a byte is read, so a short buffer is enough.
    const unsigned char byte = 0;
    // INT32_MAX / 2 + 1 is 1073741824, and twice that is one more than an int32_t length can hold.
    EXPECT_THROW(bytesToHex(&byte, INT32_MAX / 2 + 1), ZRCryptException);
}

TEST(ZRScramble, XorsEachByteWithItsIndexAndIsItsOwnInverse)
{
    // Zero bytes expose the index itself. 300 of them run past 255, so the wrap is covered too:
    // byte 299 becomes 43.
    std::vector<unsigned char> bytes(300, 0);
    scrambleBytes(bytes.data(), static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i % 256)) << i;

    std::vector<unsigned char> text = {'F', 'e', 'r', 'n', 0xFF, 0x00};
    const auto original = text;
    scrambleBytes(text.data(), static_cast<int>(text.size()));
    // Index 1 turns 'e' (0x65) into 'd' (0x64), and index 4 turns 0xFF into 0xFB.
    EXPECT_EQ(text, (std::vector<unsigned char>{'F', 'd', 'p', 'm', 0xFB, 0x05}));
    scrambleBytes(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(text, original);
}
