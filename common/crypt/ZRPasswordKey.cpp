/*
 * Builds an encryptor from a wide-string password; an empty one leaves the key from the
 * constructor.
 */
#include "common/crypt/ZRPasswordKey.h"

#include "platform/Text.h"

#include <vector>

namespace zrcrypt {

ZRAESEncDec keyedWithPassword(const std::wstring& password)
{
    ZRAESEncDec encDec;
    const int n = static_cast<int>(zrplatform::utf16Length(password));
    if (n > 0) {
        std::vector<unsigned char> utf16 = zrplatform::toUtf16LE(password);
        // For "abcd" n is 4, so the key comes from 61 00 62 00.
        encDec.setPassword(utf16.data(), n);
        zrcommon::secureZero(utf16.data(), utf16.size());
    }
    return encDec;
}

} // namespace zrcrypt
