/*
 * Keeps one digest, which calculate fills from data and initialize from a stored copy; one of them
 * has to run before getBuffer or verify means anything. Both allocate the storage again when it is
 * gone, which makes a moved-from object usable once more.
 */
#include "common/crypt/ZRSHA256.h"

#include "common/crypt/ZRCryptException.h"

#include <cryptopp/misc.h>
#include <cryptopp/sha.h>

#include <cstring>

namespace zrcrypt {

ZRSHA256::ZRSHA256() : m_Digest(DIGEST_LENGTH)
{
}

void ZRSHA256::calculate(const unsigned char* data, int length)
{
    if (!m_Digest.data)
        m_Digest.allocate(DIGEST_LENGTH);
    CryptoPP::SHA256().CalculateDigest(m_Digest.data, data, length > 0 ? static_cast<size_t>(length) : 0);
}

void ZRSHA256::initialize(const void* bytes, int length)
{
    // The test comes before any change, so a refused buffer leaves the old digest in place, and
    // the fixed-size copy below cannot read past the input.
    if (length != DIGEST_LENGTH)
        throw ZRCryptException("ZRSHA256 wrong length of the initialization buffer");
    if (!m_Digest.data)
        m_Digest.allocate(DIGEST_LENGTH);
    std::memcpy(m_Digest.data, bytes, DIGEST_LENGTH);
}

const unsigned char* ZRSHA256::getBuffer() const
{
    if (!m_Digest.data)
        throw ZRCryptException("ZRSHA256::getBuffer: returning pointer to unitinialized hash.");
    return m_Digest.data;
}

bool ZRSHA256::verify(const zrcommon::ZRByteBuffer& data) const
{
    if (!m_Digest.data)
        throw ZRCryptException("ZRSHA256::verify: verifying hash that haven't been initialized.");
    unsigned char actual[DIGEST_LENGTH];
    CryptoPP::SHA256().CalculateDigest(actual, data.data, data.length > 0 ? static_cast<size_t>(data.length) : 0);
    // This comparison takes the same time wherever the bytes differ, so its duration does not tell
    // how many matched.
    const bool equal = CryptoPP::VerifyBufsEqual(actual, m_Digest.data, DIGEST_LENGTH);
    zrcommon::secureZero(actual, sizeof actual);
    return equal;
}

} // namespace zrcrypt
