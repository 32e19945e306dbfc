/*
 * Folds the two 16-byte halves of the salt's SHA-256 digest into one IV, so a reader can recompute
 * it from the message.
 */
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

} // namespace zrcrypt
