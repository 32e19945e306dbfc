#pragma once
// The AES PHM message: encrypted random prefix (4 to 18 bytes), ciphertext, 8-byte salt, 20-byte HMAC-SHA1 tag.
// Every stored record is such a message; its layout, key and IV derivation never change.
#include <cryptopp/aes.h>
#include <cryptopp/secblock.h>

namespace zrcrypt {

namespace aesphm {

constexpr int KEY_LENGTH = 32;
constexpr int SALT_LENGTH = 8;
constexpr int TAG_LENGTH = 20;
constexpr int MIN_MESSAGE_LENGTH = 46;
constexpr int BLOCK_LENGTH = CryptoPP::AES::BLOCKSIZE;

using IV = CryptoPP::FixedSizeSecBlock<CryptoPP::byte, BLOCK_LENGTH>;

// IV[i] = D[i] XOR D[i + 16], D = SHA-256 of the salt.
IV deriveIV(const unsigned char* salt);

} // namespace aesphm

} // namespace zrcrypt
