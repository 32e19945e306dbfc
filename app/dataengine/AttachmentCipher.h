#pragma once
// The keys of one database's attached files and pictures: the cipher keyed with the attachment password of
// its properties, and the same password as the ZIP password of packed files. Keyed once and never re-keyed;
// a new password means a new cipher, attached to the database in place of the old one, so an operation
// under way keeps the keys it started with.
#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRAESEncDec.h"

#include <string>

namespace dataengine {

class AttachmentCipher {
public:
    explicit AttachmentCipher(const std::wstring& password);
    AttachmentCipher(const AttachmentCipher&) = delete;
    AttachmentCipher& operator=(const AttachmentCipher&) = delete;
    ~AttachmentCipher();

    // An AES PHM message of the bytes, and back (ZRCryptException when it does not decrypt).
    void encrypt(const zrcommon::ZRByteBuffer& in, zrcommon::ZRByteBuffer& out) const { out = m_EncDec.encrypt(in.data, in.length); }
    void decrypt(const zrcommon::ZRByteBuffer& in, zrcommon::ZRByteBuffer& out) const { decrypt(in.data, in.length, out); }
    void decrypt(const unsigned char* in, int length, zrcommon::ZRByteBuffer& out) const { out = m_EncDec.decrypt(in, length); }
    zrcommon::ZRByteBuffer encryptText(const std::wstring& text) const { return m_EncDec.encryptText(text); }
    std::wstring decryptText(const zrcommon::ZRByteBuffer& in) const { return m_EncDec.decryptText(in); }
    // The password's bytes in the Windows ANSI code page, as ZIP archives carry them.
    const std::string& getZipPassword() const { return m_sZipPassword; }

private:
    const zrcrypt::ZRAESEncDec m_EncDec;
    std::string m_sZipPassword;
};

} // namespace dataengine
