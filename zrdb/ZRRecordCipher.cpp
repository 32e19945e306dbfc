#include "zrdb/ZRRecordCipher.h"

namespace zrdb {

ZRRecordCipher::ZRRecordCipher(const std::wstring& password) : m_Archive(&m_FakeFile, zrplatform::CArchive::store, 4096)
{
    m_Archive.setPassword(password);
}

} // namespace zrdb
