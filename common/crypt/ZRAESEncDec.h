#pragma once
#include "common/crypt/AES_PHM_Key.h"
#include "common/crypt/ZREncDec.h"

#include <memory>

namespace zrcrypt {

// Authenticated AES encryption of byte blocks with a password, as AES PHM messages.
class ZRAESEncDec : public ZREncDec {
public:
    ZRAESEncDec();

    // The password is a plain byte string; a count of 0 or less means no password bytes.
    void setPassword(const unsigned char* password, int count);

    // Every call gives a different message for the same input.
    zrcommon::ZRByteBuffer encrypt(const unsigned char* data, int length) const override;
    zrcommon::ZRByteBuffer decrypt(const unsigned char* data, int length) const override;

private:
    // Only the derived key is kept, made once per password rather than once per message; the password bytes are not.
    std::unique_ptr<AES_PHM_Key> m_pKey;
};

} // namespace zrcrypt
