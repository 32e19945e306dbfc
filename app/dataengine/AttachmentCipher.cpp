/*
 * Derives the cipher key and the ZIP password from one password, and wipes the ZIP copy at the end
 * with explicit_bzero, which is not optimised away.
 */
#include "dataengine/AttachmentCipher.h"

#include "common/crypt/ZRPasswordKey.h"
#include "platform/ZipArchive.h"

#include <string.h>

namespace dataengine {

AttachmentCipher::AttachmentCipher(const std::wstring& password)
    : m_EncDec(zrcrypt::keyedWithPassword(password)), m_sZipPassword(zrplatform::ZipArchive::ansiPassword(password))
{
}

AttachmentCipher::~AttachmentCipher()
{
    explicit_bzero(m_sZipPassword.data(), m_sZipPassword.size());
}

} // namespace dataengine
