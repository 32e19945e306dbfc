/*
 * Lays out prefix, plaintext, salt and tag in one buffer, encrypts the first two in place and
 * computes the tag last, over ciphertext and salt. The salt stays unencrypted because decryption
 * derives the IV from it.
 */
#include "common/crypt/AES_PHM_Encryption.h"

#include "common/crypt/AES_PHM_Format.h"
#include "common/crypt/ZRCryptException.h"

#include <climits>
#include <cstring>

namespace zrcrypt {

using namespace aesphm;

AES_PHM_Encryption::AES_PHM_Encryption(CryptoPP::RandomNumberGenerator& random, const AES_PHM_Key& key)
    : m_Random(random), m_Key(key)
{
}

zrcommon::ZRByteBuffer AES_PHM_Encryption::encrypt(const unsigned char* data, int length) const
{
    if (length < 0 || length > INT_MAX - MIN_MESSAGE_LENGTH)
        throw ZRCryptException("AES PHM Encryption: invalid plaintext length");

    // The prefix pads the message to 46 plus a multiple of 15 bytes; its first byte's low half tells its length.
    const int padding = 15 - length % 15;
    // For length 20 the padding is 10, the prefix 13 and the encrypted part 33 bytes; a length
    // divisible by 15 gets the full padding of 15.
    const int prefixLength = padding + 3;
    const int encryptedLength = prefixLength + length;
    zrcommon::ZRByteBuffer message(encryptedLength + SALT_LENGTH + TAG_LENGTH);
    unsigned char* prefix = message.data;
    unsigned char* salt = message.data + encryptedLength;
    unsigned char* tag = salt + SALT_LENGTH;

    const CryptoPP::byte r = m_Random.GenerateByte();
    // In the low half r cancels out and leaves the padding; the high half stays random. Padding 10
    // with r 0x5C gives 0x9A, from which decryption gets 10 + 3 = 13.
    prefix[0] = static_cast<unsigned char>(((padding ^ r) & 0x0F) ^ (r << 4) ^ r);
    m_Random.GenerateBlock(prefix + 1, static_cast<size_t>(prefixLength - 1));
    m_Random.GenerateBlock(salt, SALT_LENGTH);
    // An empty plaintext skips the copy, so data may then be null.
    if (length > 0)
        std::memcpy(prefix + prefixLength, data, static_cast<size_t>(length));

    // One continuous stream: the plaintext's keystream goes on where the prefix's ended.
    const IV iv = deriveIV(salt);
    const AES_PHM_Key::Lease primitives = m_Key.lease();
    primitives->encryption.Resynchronize(iv);
    primitives->encryption.ProcessData(message.data, message.data, static_cast<size_t>(encryptedLength));

    primitives->mac.Restart();
    primitives->mac.Update(message.data, static_cast<size_t>(encryptedLength + SALT_LENGTH));
    primitives->mac.Final(tag);
    return message;
}

} // namespace zrcrypt
