#pragma once
// The stored forms of attached files and pictures under the attachment keys of the database in scope.
#include "common/ZRByteBuffer.h"

#include <memory>
#include <string>

namespace dataengine {

class AttachmentCipher;

// The keys of the database in scope, held for the whole operation whatever the database attaches meanwhile;
// ZRException when it has none.
std::shared_ptr<const AttachmentCipher> attachmentKeys();

// A file's bytes encrypted, then packed as the one entry "CompressedFile" of a ZIP archive under the same
// password; and back. Damaged or wrongly keyed data raises ZRCryptException.
zrcommon::ZRByteBuffer packAttachment(const zrcommon::ZRByteBuffer& plain);
zrcommon::ZRByteBuffer unpackAttachment(const zrcommon::ZRByteBuffer& packed);

// The whole content of a file, at most maxSize bytes; false when it cannot be read or is larger.
bool readWholeFile(const std::wstring& path, int maxSize, zrcommon::ZRByteBuffer& out, int* osError);

} // namespace dataengine
