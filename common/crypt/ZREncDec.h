#pragma once
#include "common/ZRByteBuffer.h"

namespace zrcrypt {

// A password-keyed encryptor of byte blocks. Calls keep nothing between them, so one object may serve
// several threads as long as nobody re-keys it meanwhile.
class ZREncDec {
public:
    virtual ~ZREncDec() = default;

    virtual zrcommon::ZRByteBuffer encrypt(const unsigned char* data, int length) const = 0;
    virtual zrcommon::ZRByteBuffer decrypt(const unsigned char* data, int length) const = 0;
};

} // namespace zrcrypt
