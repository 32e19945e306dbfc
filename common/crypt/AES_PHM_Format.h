#pragma once
// The AES PHM message: encrypted random prefix (4 to 18 bytes), ciphertext, 8-byte salt, 20-byte HMAC-SHA1 tag.
// Every stored record is such a message; its layout, key and IV derivation never change.
#include "common/ZRByteBuffer.h"

#include <cryptopp/aes.h>
#include <cryptopp/secblock.h>

namespace zrcrypt {

namespace aesphm {

constexpr int KEY_LENGTH = 32;
constexpr int SALT_LENGTH = 8;
constexpr int TAG_LENGTH = 20;
constexpr int MAX_PREFIX_LENGTH = 18;
constexpr int MIN_MESSAGE_LENGTH = 46;
constexpr int BLOCK_LENGTH = CryptoPP::AES::BLOCKSIZE;

using IV = CryptoPP::FixedSizeSecBlock<CryptoPP::byte, BLOCK_LENGTH>;

// IV[i] = D[i] XOR D[i + 16], D = SHA-256 of the salt.
IV deriveIV(const unsigned char* salt);

} // namespace aesphm

// The key of a password: SHA-256 of all its bytes (nothing appended). It keys AES-256 and HMAC-SHA1 alike.
class AES_PHM_Key {
public:
    AES_PHM_Key(const unsigned char* password, int count);

    const unsigned char* bytes() const { return m_Key.data; }

private:
    zrcommon::ZRByteBuffer m_Key;
};

} // namespace zrcrypt
