#pragma once
#include "common/ZRByteBuffer.h"

namespace zrcrypt {

// One SHA-256 digest: computed from bytes, or restored from its stored 32 bytes and verified against data.
// A moved-from digest has no storage, and using it raises ZRCryptException.
class ZRSHA256 {
public:
    static constexpr int DIGEST_LENGTH = 32;

    ZRSHA256();

    void calculate(const unsigned char* data, int length);
    void initialize(const void* bytes, int length);
    const unsigned char* getBuffer() const;
    bool verify(const zrcommon::ZRByteBuffer& data) const;

private:
    zrcommon::ZRByteBuffer m_Digest;
};

} // namespace zrcrypt
