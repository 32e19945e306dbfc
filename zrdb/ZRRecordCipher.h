#pragma once
#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRArchive.h"
#include "platform/CFile.h"

#include <string>

namespace zrdb {

// The cipher of one database's records: an encrypting archive keyed once with the database password and
// never re-keyed, so a holder can keep using it while the owner replaces it. Only its block operations are
// used, which keep nothing between calls.
class ZRRecordCipher {
public:
    explicit ZRRecordCipher(const std::wstring& password);
    ZRRecordCipher(const ZRRecordCipher&) = delete;
    ZRRecordCipher& operator=(const ZRRecordCipher&) = delete;

    zrcommon::ZRByteBuffer encrypt(const std::wstring& text) const { return m_Archive.encrypt(text); }
    // An empty chunk is the empty text; a chunk that does not decrypt raises ZRCryptException.
    std::wstring decryptToString(const zrcommon::ZRByteBuffer& chunk) const { return m_Archive.decryptToString(chunk); }

private:
    // The archive needs a file; this one is never opened, read or written.
    zrplatform::CFile m_FakeFile;
    zrcrypt::ZRArchive m_Archive;
};

} // namespace zrdb
