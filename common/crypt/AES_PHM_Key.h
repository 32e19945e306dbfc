#pragma once
#include "common/ZRByteBuffer.h"

#include <cryptopp/aes.h>
#include <cryptopp/hmac.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zrcrypt {

// AES-256-CFB in both directions and HMAC-SHA1, all keyed with one key.
struct AES_PHM_Primitives {
    explicit AES_PHM_Primitives(const unsigned char* key);

    CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption encryption;
    CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption decryption;
    CryptoPP::HMAC<CryptoPP::SHA1> mac;
};

// The key of a password: SHA-256 of all its bytes (nothing appended); it keys AES-256 and HMAC-SHA1 alike.
// Keying the primitives costs about as much as a whole 1 KiB record, so keyed sets are kept with the key and
// reused; each message borrows a set of its own, so threads never share one.
class AES_PHM_Key {
public:
    AES_PHM_Key(const unsigned char* password, int count);
    AES_PHM_Key(const AES_PHM_Key&) = delete;
    AES_PHM_Key& operator=(const AES_PHM_Key&) = delete;

    class Lease {
    public:
        Lease(const AES_PHM_Key& key, std::unique_ptr<AES_PHM_Primitives> primitives);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        AES_PHM_Primitives* operator->() const { return m_Primitives.get(); }

    private:
        const AES_PHM_Key& m_Key;
        std::unique_ptr<AES_PHM_Primitives> m_Primitives;
    };

    // Primitives keyed with this key, for one message; they return to the key when the lease ends.
    Lease lease() const;

private:
    zrcommon::ZRByteBuffer m_Key;
    mutable std::mutex m_Mutex;
    mutable std::vector<std::unique_ptr<AES_PHM_Primitives>> m_Idle;
};

} // namespace zrcrypt
