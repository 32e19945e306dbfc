#include "platform/ReplaceFile.h"

#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace zrplatform {

namespace {

// A name beside the target that no other writer uses: created with O_EXCL, tried anew on a clash.
int createBeside(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(random());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

int replaceFileContents(const std::wstring& path, std::string_view bytes)
{
    return replaceFileContents(path, std::span<const std::string_view>(&bytes, 1));
}

int replaceFileContents(const std::wstring& path, std::span<const std::string_view> pieces)
{
    const std::string target = encodeUtf8(path);
    std::string temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return errno;
    int error = 0;
    errno = 0;
    bool written = true;
    off_t offset = 0;
    for (size_t i = 0; written && i < pieces.size(); ++i) {
        written = writeAll(fd, pieces[i].data(), pieces[i].size());
        // The disk starts on each piece while the next is copied; the fsync below still waits for all of it
        // and reports any failure. A system without the call only loses the overlap.
        if (written && pieces.size() > 1)
            (void)::sync_file_range(fd, offset, static_cast<off_t>(pieces[i].size()), SYNC_FILE_RANGE_WRITE);
        offset += static_cast<off_t>(pieces[i].size());
    }
    if (!written || ::fsync(fd) != 0)
        error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace zrplatform
