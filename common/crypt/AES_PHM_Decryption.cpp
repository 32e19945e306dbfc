#include "common/crypt/AES_PHM_Decryption.h"

#include "common/crypt/ZRCryptException.h"

#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>

namespace zrcrypt {

using namespace aesphm;

namespace {

[[noreturn]] void invalidMessage()
{
    // A wrong password and damaged data are deliberately not told apart.
    throw ZRCryptException("AES PHM Decryption: Invalid Ciphertext or Key");
}

} // namespace

AES_PHM_Decryption::AES_PHM_Decryption(const AES_PHM_Key& key) : m_Key(key)
{
}

zrcommon::ZRByteBuffer AES_PHM_Decryption::decrypt(const unsigned char* message, int length) const
{
    if (length < MIN_MESSAGE_LENGTH)
        invalidMessage();
    const int encryptedLength = length - SALT_LENGTH - TAG_LENGTH;
    const unsigned char* salt = message + encryptedLength;
    const unsigned char* tag = salt + SALT_LENGTH;

    CryptoPP::FixedSizeSecBlock<CryptoPP::byte, TAG_LENGTH> expected;
    CryptoPP::HMAC<CryptoPP::SHA1> mac(m_Key.bytes(), KEY_LENGTH);
    mac.Update(message, static_cast<size_t>(encryptedLength + SALT_LENGTH));
    mac.Final(expected);
    if (!CryptoPP::VerifyBufsEqual(expected, tag, TAG_LENGTH))
        invalidMessage();

    // The first decrypted byte tells the prefix length; the stream then runs on into the plaintext.
    const IV iv = deriveIV(salt);
    CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption cipher(m_Key.bytes(), KEY_LENGTH, iv);
    CryptoPP::FixedSizeSecBlock<CryptoPP::byte, MAX_PREFIX_LENGTH> prefix;
    cipher.ProcessData(prefix, message, 1);
    const int prefixLength = (prefix[0] & 0x0F) + 3;
    cipher.ProcessData(prefix + 1, message + 1, static_cast<size_t>(prefixLength - 1));

    zrcommon::ZRByteBuffer plaintext(encryptedLength - prefixLength);
    if (plaintext.length > 0)
        cipher.ProcessData(plaintext.data, message + prefixLength, static_cast<size_t>(plaintext.length));
    return plaintext;
}

} // namespace zrcrypt
