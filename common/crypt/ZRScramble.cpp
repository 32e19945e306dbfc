/*
 * XORs the bytes with a repeating count from 0 to 255, leaving bytes 0, 256 and so on unchanged.
 */
#include "common/crypt/ZRScramble.h"

namespace zrcrypt {

void scrambleBytes(unsigned char* bytes, int length)
{
    for (int i = 0; i < length; ++i)
        bytes[i] ^= static_cast<unsigned char>(i & 0xFF);
}

} // namespace zrcrypt
