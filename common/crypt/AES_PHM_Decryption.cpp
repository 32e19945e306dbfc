#include "common/crypt/AES_PHM_Decryption.h"

#include "common/crypt/AES_PHM_Format.h"
#include "common/crypt/ZRCryptException.h"

#include <cryptopp/misc.h>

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
    const AES_PHM_Key::Lease primitives = m_Key.lease();
    primitives->mac.Restart();
    primitives->mac.Update(message, static_cast<size_t>(encryptedLength + SALT_LENGTH));
    primitives->mac.Final(expected);
    if (!CryptoPP::VerifyBufsEqual(expected, tag, TAG_LENGTH))
        invalidMessage();

    // Decrypted in one run from the start: a run that began after the prefix, in the middle of a block, would
    // take the library's block-by-block path, several times slower.
    const IV iv = deriveIV(salt);
    primitives->decryption.Resynchronize(iv);
    CryptoPP::SecByteBlock decrypted(static_cast<size_t>(encryptedLength));
    primitives->decryption.ProcessData(decrypted, message, decrypted.size());

    const int prefixLength = (decrypted[0] & 0x0F) + 3;
    zrcommon::ZRByteBuffer plaintext(decrypted.BytePtr() + prefixLength, encryptedLength - prefixLength);
    return plaintext;
}

} // namespace zrcrypt
