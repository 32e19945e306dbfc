#pragma once
#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRAESEncDec.h"

#include <string>

namespace zrdb {

// The cipher of one database's records, keyed once with the database password and never re-keyed, so
// a holder can keep using it while the owner replaces it. Calls keep nothing between them.
class ZRRecordCipher {
public:
    // Every stored record is keyed with the first n bytes of the password's UTF-16LE form, n being its
    // length in UTF-16 units (half of its bytes); a key made from the whole password opens none of them.
    explicit ZRRecordCipher(const std::wstring& password);

    zrcommon::ZRByteBuffer encrypt(const std::wstring& text) const;
    // An empty chunk is the empty text; a chunk that does not decrypt raises ZRCryptException.
    std::wstring decryptToString(const zrcommon::ZRByteBuffer& chunk) const;

private:
    zrcrypt::ZRAESEncDec m_Encryptor;
};

} // namespace zrdb
