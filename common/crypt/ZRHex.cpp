/*
 * Converts bytes to hexadecimal text and back with the crypto library's filters, each writing
 * straight into a result buffer sized beforehand. A negative length counts as 0.
 */
#include "common/crypt/ZRHex.h"

#include "common/crypt/ZRCryptException.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>

#include <algorithm>
#include <climits>

namespace zrcrypt {

zrcommon::ZRByteBuffer bytesToHex(const unsigned char* bytes, int length)
{
    const int n = std::max(length, 0);
    // The doubled size must fit an int: 1073741823 bytes still pass and give 2147483646
    // characters.
    if (n > INT_MAX / 2)
        throw ZRCryptException("bytesToHex: the bytes are too many for one text");
    zrcommon::ZRByteBuffer hex(2 * n);
    translateCryptoErrors([&] {
        // The encoder owns the sink and deletes it, while the sink only borrows the memory of hex.
        CryptoPP::HexEncoder encoder(new CryptoPP::ArraySink(hex.data, static_cast<size_t>(hex.length)), true);
        encoder.Put(bytes, static_cast<size_t>(n));
        encoder.MessageEnd();
    });
    return hex;
}

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

zrcommon::ZRByteBuffer hexToBytes(const char* text, int length)
{
    const int n = std::max(length, 0);
    // The library's decoder skips characters it does not know, which would leave bytes of the result unwritten.
    if (!std::all_of(text, text + n, isHexDigit))
        throw ZRCryptException("hexToBytes: the text holds characters that are not hexadecimal digits");
    // The decoder emits a byte once it has both digits, so "4fA" fills exactly one byte, 0x4F, and
    // the last digit has no effect.
    zrcommon::ZRByteBuffer bytes(n / 2);
    translateCryptoErrors([&] {
        CryptoPP::HexDecoder decoder(new CryptoPP::ArraySink(bytes.data, static_cast<size_t>(bytes.length)));
        decoder.Put(reinterpret_cast<const CryptoPP::byte*>(text), static_cast<size_t>(n));
        decoder.MessageEnd();
    });
    return bytes;
}

} // namespace zrcrypt
