#pragma once
#include "common/ZRByteBuffer.h"

#include <string>

namespace zrcrypt {

// A password-keyed encryptor of byte blocks. Calls keep nothing between them, so one object may serve
// several threads as long as nobody re-keys it meanwhile.
class ZREncDec {
public:
    virtual ~ZREncDec() = default;

    virtual zrcommon::ZRByteBuffer encrypt(const unsigned char* data, int length) const = 0;
    virtual zrcommon::ZRByteBuffer decrypt(const unsigned char* data, int length) const = 0;

    // A message of the text's UTF-8 bytes; the plaintext copy is wiped.
    zrcommon::ZRByteBuffer encryptText(const std::wstring& text) const;
    // The message's plaintext read as UTF-8; a buffer without bytes gives an empty text.
    std::wstring decryptText(const zrcommon::ZRByteBuffer& in) const;
    // The message's plaintext bytes up to the first NUL, as the text's UTF-8 (not checked), for a reader
    // that parses UTF-8 itself: four times smaller than the wide text.
    std::string decryptUtf8(const zrcommon::ZRByteBuffer& in) const;
};

} // namespace zrcrypt
