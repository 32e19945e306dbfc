/*
 * Encrypts and decrypts byte blocks with the key in m_pKey, which the constructor derives from no
 * bytes, so both directions work before setPassword is called.
 */
#include "common/crypt/ZRAESEncDec.h"

#include "common/crypt/AES_PHM_Decryption.h"
#include "common/crypt/AES_PHM_Encryption.h"
#include "common/crypt/ZRCryptException.h"

#include <cryptopp/osrng.h>

namespace zrcrypt {

ZRAESEncDec::ZRAESEncDec() : m_pKey(std::make_unique<AES_PHM_Key>(nullptr, 0))
{
}

void ZRAESEncDec::setPassword(const unsigned char* password, int count)
{
    // Replacing the key destroys the old one, so no encrypt or decrypt may still be running on it.
    m_pKey = std::make_unique<AES_PHM_Key>(password, count);
}

zrcommon::ZRByteBuffer ZRAESEncDec::encrypt(const unsigned char* data, int length) const
{
    return translateCryptoErrors([&] {
        // A generator of its own for each call keeps concurrent calls from sharing random state.
        CryptoPP::AutoSeededRandomPool random(false, 32);
        return AES_PHM_Encryption(random, *m_pKey).encrypt(data, length);
    });
}

zrcommon::ZRByteBuffer ZRAESEncDec::decrypt(const unsigned char* data, int length) const
{
    return translateCryptoErrors([&] { return AES_PHM_Decryption(*m_pKey).decrypt(data, length); });
}

} // namespace zrcrypt
