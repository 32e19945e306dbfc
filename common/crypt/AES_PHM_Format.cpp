#include "common/crypt/AES_PHM_Format.h"

#include <cryptopp/sha.h>

namespace zrcrypt {

namespace aesphm {

IV deriveIV(const unsigned char* salt)
{
    CryptoPP::FixedSizeSecBlock<CryptoPP::byte, CryptoPP::SHA256::DIGESTSIZE> digest;
    CryptoPP::SHA256().CalculateDigest(digest, salt, SALT_LENGTH);
    IV iv;
    for (int i = 0; i < BLOCK_LENGTH; ++i)
        iv[i] = digest[i] ^ digest[i + BLOCK_LENGTH];
    return iv;
}

} // namespace aesphm

AES_PHM_Key::AES_PHM_Key(const unsigned char* password, int count) : m_Key(aesphm::KEY_LENGTH)
{
    CryptoPP::SHA256().CalculateDigest(m_Key.data, password, count > 0 ? static_cast<size_t>(count) : 0);
}

} // namespace zrcrypt
