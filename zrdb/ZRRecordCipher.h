#pragma once
#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRAESEncDec.h"

#include <string>

namespace zrdb {

// The cipher of one database's records: keyed once with the database password and never re-keyed, so a
// holder can keep using it while the owner replaces it. Its operations keep nothing between calls.
class ZRRecordCipher {
public:
    explicit ZRRecordCipher(const std::wstring& password);
    ZRRecordCipher(const ZRRecordCipher&) = delete;
    ZRRecordCipher& operator=(const ZRRecordCipher&) = delete;

    zrcommon::ZRByteBuffer encrypt(const std::wstring& text) const { return m_EncDec.encryptText(text); }
    // The same for the text's UTF-8 bytes.
    zrcommon::ZRByteBuffer encryptUtf8(const std::string& utf8) const
    {
        return m_EncDec.encrypt(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    }
    // An empty chunk is the empty text; a chunk that does not decrypt raises ZRCryptException.
    std::wstring decryptToString(const zrcommon::ZRByteBuffer& chunk) const { return m_EncDec.decryptText(chunk); }
    // The same as UTF-8 bytes.
    std::string decryptToUtf8(const zrcommon::ZRByteBuffer& chunk) const { return m_EncDec.decryptUtf8(chunk); }

private:
    const zrcrypt::ZRAESEncDec m_EncDec;
};

} // namespace zrdb
