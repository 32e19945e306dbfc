/*
 * Turns attachment bytes into the form stored in a database row and back, and reads files from
 * disk. Packing encrypts first and then puts the message into a password-protected ZIP archive
 * under one fixed entry name; unpacking reverses both steps with the same keys. ZIP errors leave
 * as ZRCryptException, so callers meet one type for damaged data or a wrong password.
 */
#include "dataengine/AttachmentPacking.h"

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/OpenDatabase.h"
#include "platform/Text.h"
#include "platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace dataengine {

namespace {

const char* const kEntryName = "CompressedFile";

} // namespace

// The returned pointer shares ownership, so the keys live until the caller is done even if the
// database gets a new cipher meanwhile.
std::shared_ptr<const AttachmentCipher> attachmentKeys()
{
    std::shared_ptr<const AttachmentCipher> cipher = getAttachmentCipher();
    if (!cipher)
        throw zrcommon::ZRException(L"The attachment archive is not initialized.");
    return cipher;
}

zrcommon::ZRByteBuffer packAttachment(const zrcommon::ZRByteBuffer& plain)
{
    const std::shared_ptr<const AttachmentCipher> cipher = attachmentKeys();
    zrcommon::ZRByteBuffer encrypted;
    cipher->encrypt(plain, encrypted);
    try {
        const std::vector<unsigned char> archive = zrplatform::ZipArchive::pack(
            kEntryName, encrypted.data, static_cast<size_t>(encrypted.length), cipher->getZipPassword());
        // Buffer lengths are 32-bit signed, so a larger archive must be refused before the cast
        // below cuts its size.
        if (archive.size() > static_cast<size_t>(INT32_MAX))
            throw zrcommon::ZRException(L"The attached file is too large to be stored.");
        return zrcommon::ZRByteBuffer(archive.data(), static_cast<int32_t>(archive.size()));
    } catch (const zrplatform::ZipException& e) {
        throw zrcrypt::ZRCryptException(e.what());
    }
}

zrcommon::ZRByteBuffer unpackAttachment(const zrcommon::ZRByteBuffer& packed)
{
    const std::shared_ptr<const AttachmentCipher> cipher = attachmentKeys();
    // A negative length would turn into a huge size_t, so it counts as 0.
    const size_t rowSize = static_cast<size_t>(std::max(packed.length, 0));
    std::optional<std::vector<unsigned char>> entry;
    try {
        // The entry holds an encrypted message, which deflate cannot shrink: it never inflates past its row,
        // so an entry that claims or inflates to more is damaged and refused before it takes the memory.
        entry = zrplatform::ZipArchive::extract(packed.data, rowSize, kEntryName, cipher->getZipPassword(), rowSize);
    } catch (const zrplatform::ZipException& e) {
        throw zrcrypt::ZRCryptException(e.what());
    }
    // A missing entry leaves nothing to decrypt, which fails as a message that is too short.
    zrcommon::ZRByteBuffer plain;
    cipher->decrypt(entry ? entry->data() : nullptr, entry ? static_cast<int>(entry->size()) : 0, plain);
    return plain;
}

// On failure out keeps its old content, because bytes are moved into it only once the file is
// complete.
bool readWholeFile(const std::wstring& path, int maxSize, zrcommon::ZRByteBuffer& out, int* osError)
{
    const int fd = ::open(zrcommon::toUTF8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (osError)
            *osError = errno;
        return false;
    }
    struct stat info {};
    // The size is checked before it is narrowed to 32 bits, and only regular files pass, since the
    // size of a pipe or device does not tell how much there is to read.
    bool done = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxSize;
    zrcommon::ZRByteBuffer bytes(done ? static_cast<int32_t>(info.st_size) : 0);
    int32_t filled = 0;
    while (done && filled < bytes.length) {
        const ssize_t got = ::read(fd, bytes.data + filled, static_cast<size_t>(bytes.length - filled));
        // A read interrupted by a signal is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        // An end of file before filled reaches the expected length means the file shrank
        // meanwhile, and it counts as a failure.
        if (got <= 0)
            done = false;
        else
            filled += static_cast<int32_t>(got);
    }
    if (!done && osError)
        *osError = errno;
    ::close(fd);
    if (done)
        out = std::move(bytes);
    return done;
}

} // namespace dataengine
