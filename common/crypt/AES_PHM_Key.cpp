/*
 * Hashes a password into a 32-byte key and lends out cipher and MAC objects keyed with it. lease()
 * takes an idle set or keys a new one, and the lease's destructor puts the set back under the same
 * mutex. A lease refers to its key, so it must end before the key is destroyed.
 */
#include "common/crypt/AES_PHM_Key.h"

#include "common/crypt/AES_PHM_Format.h"

#include <new>

namespace zrcrypt {

AES_PHM_Primitives::AES_PHM_Primitives(const unsigned char* key)
    : mac(key, aesphm::KEY_LENGTH)
{
    // The IV is set per message; this one only completes the keying.
    const unsigned char noIV[aesphm::BLOCK_LENGTH] = {};
    encryption.SetKeyWithIV(key, aesphm::KEY_LENGTH, noIV);
    decryption.SetKeyWithIV(key, aesphm::KEY_LENGTH, noIV);
}

AES_PHM_Key::AES_PHM_Key(const unsigned char* password, int count) : m_Key(aesphm::KEY_LENGTH)
{
    CryptoPP::SHA256().CalculateDigest(m_Key.data, password, count > 0 ? static_cast<size_t>(count) : 0);
}

AES_PHM_Key::Lease::Lease(const AES_PHM_Key& key, std::unique_ptr<AES_PHM_Primitives> primitives)
    : m_Key(key), m_Primitives(std::move(primitives))
{
}

AES_PHM_Key::Lease::~Lease()
{
    const std::lock_guard<std::mutex> lock(m_Key.m_Mutex);
    try {
        m_Key.m_Idle.push_back(std::move(m_Primitives));
    } catch (const std::bad_alloc&) {
        // Without room to keep them the primitives are simply freed.
    }
}

AES_PHM_Key::Lease AES_PHM_Key::lease() const
{
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Idle.empty()) {
            std::unique_ptr<AES_PHM_Primitives> primitives = std::move(m_Idle.back());
            m_Idle.pop_back();
            return Lease(*this, std::move(primitives));
        }
    }
    // Keying runs after the lock is released, so it does not hold up other threads that find an
    // idle set or return one.
    return Lease(*this, std::make_unique<AES_PHM_Primitives>(m_Key.data));
}

} // namespace zrcrypt
