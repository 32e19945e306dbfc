/*
 * Writes file contents through descriptors and reports outcomes by return value. replaceFile fills
 * a temporary file through writeAll and only then renames it, so readers meet the old or the new
 * content whole. The log opener relies on locks that last as long as its stream.
 */
#include "platform/PosixFiles.h"

#include "platform/Text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zrplatform {

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

ReplaceFileResult replaceFile(const std::wstring& path, const std::string& bytes)
{
    std::string temporary = encodeUtf8(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return ReplaceFileResult::CannotCreate;
    // The flush comes before the rename, so that a crash cannot leave the name on data that never
    // reached the disk.
    bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int reason = errno;
    if (::close(fd) != 0 && written) {
        reason = errno;
        written = false;
    }
    if (written && ::rename(temporary.c_str(), encodeUtf8(path).c_str()) == 0)
        return ReplaceFileResult::Replaced;
    // Still true only when the rename failed; an earlier failure keeps the errno saved for it.
    if (written)
        reason = errno;
    ::unlink(temporary.c_str());
    errno = reason;
    return ReplaceFileResult::WriteFailed;
}

bool mayWrite(const std::wstring& path)
{
    // AT_EACCESS tests the effective user and group; plain access would test the real ones.
    return ::faccessat(AT_FDCWD, encodeUtf8(path).c_str(), W_OK, AT_EACCESS) == 0;
}

FILE* openSharedLog(const std::string& path, bool fresh)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    // Every process that writes the log holds a shared lock on it while it is open, so an exclusive one is
    // granted only when nobody else writes it.
    if (fresh && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        (void)::ftruncate(fd, 0);
    ::flock(fd, LOCK_SH);
    FILE* file = ::fdopen(fd, "a+");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace zrplatform
