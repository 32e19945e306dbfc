#pragma once
// Byte blocks as upper-case hexadecimal text and back, used to carry bytes inside text values.
#include "common/ZRByteBuffer.h"

namespace zrcrypt {

// 2 x length characters "0-9A-F", high half of each byte first, no separators and no terminator. A length
// whose text would not fit an int raises ZRCryptException.
zrcommon::ZRByteBuffer bytesToHex(const unsigned char* bytes, int length);

// floor(length / 2) bytes from hex digits of either case; an odd last digit is dropped. Any other character
// raises ZRCryptException.
zrcommon::ZRByteBuffer hexToBytes(const char* text, int length);

} // namespace zrcrypt
