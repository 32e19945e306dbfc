#pragma once
#include "common/ZRByteBuffer.h"
#include "common/crypt/AES_PHM_Key.h"

namespace zrcrypt {

// Checks and opens one AES PHM message. Nothing is decrypted unless the tag matches.
class AES_PHM_Decryption {
public:
    explicit AES_PHM_Decryption(const AES_PHM_Key& key);

    zrcommon::ZRByteBuffer decrypt(const unsigned char* message, int length) const;

private:
    const AES_PHM_Key& m_Key;
};

} // namespace zrcrypt
