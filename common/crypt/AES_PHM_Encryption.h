#pragma once
#include "common/ZRByteBuffer.h"
#include "common/crypt/AES_PHM_Key.h"

#include <cryptopp/cryptlib.h>

namespace zrcrypt {

// Turns a plaintext into one AES PHM message. The random generator is a parameter so that a message can be
// reproduced from fixed random bytes.
class AES_PHM_Encryption {
public:
    AES_PHM_Encryption(CryptoPP::RandomNumberGenerator& random, const AES_PHM_Key& key);

    zrcommon::ZRByteBuffer encrypt(const unsigned char* data, int length) const;

private:
    CryptoPP::RandomNumberGenerator& m_Random;
    const AES_PHM_Key& m_Key;
};

} // namespace zrcrypt
