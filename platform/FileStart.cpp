#include "platform/FileStart.h"

#include "platform/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrplatform {

namespace {

// A write lock held by another process on any part of the file (fcntl locks, as SQLite takes them).
bool otherProcessHoldsRecordLock(int fd)
{
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool otherHolderOfWholeFileLock(int fd)
{
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    flock(fd, LOCK_UN);
    return false;
}

} // namespace

FileStartResult readFileStart(const std::wstring& path, size_t count, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
    const int fd = open(encodeUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStartResult::NotFound : FileStartResult::OpenFailed;

    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FileStartResult::OpenFailed;
    }
    if (otherHolderOfWholeFileLock(fd) || otherProcessHoldsRecordLock(fd)) {
        close(fd);
        return FileStartResult::SharingViolation;
    }

    bytes.resize(count);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = read(fd, bytes.data() + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    close(fd);
    return FileStartResult::Read;
}

} // namespace zrplatform
