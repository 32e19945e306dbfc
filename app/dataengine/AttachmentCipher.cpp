#include "dataengine/AttachmentCipher.h"

#include "platform/ZipArchive.h"

#include <string.h>

namespace dataengine {

AttachmentCipher::AttachmentCipher(const std::wstring& password)
    : m_Archive(&m_FakeFile, zrplatform::CArchive::store, 4096), m_sZipPassword(zrplatform::ZipArchive::ansiPassword(password))
{
    m_Archive.setPassword(password);
}

AttachmentCipher::~AttachmentCipher()
{
    explicit_bzero(m_sZipPassword.data(), m_sZipPassword.size());
}

} // namespace dataengine
