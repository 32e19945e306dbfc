/*
 * Gives the process a directory named by its process id under a checked parent, and writes files
 * that must be new. path() keeps a fixed order: make the parent, check it, clear the folders of
 * ended processes, then make its own. m_sPath, guarded by the mutex, doubles as the mark that the
 * folder is made, so the work is done once until remove() clears it.
 */
#include "platform/PrivateTempFolder.h"

#include "platform/AppFolders.h"
#include "platform/FilePath.h"
#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zrplatform {

namespace {

void removeTree(const std::filesystem::path& path)
{
    // remove_all removes links themselves and never follows them.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Fewer than ten digits, so the number, at most 999999999, fits the later conversion to pid_t.
bool isProcessId(const std::string& name)
{
    return !name.empty() && name.size() < 10 && name.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

PrivateTempFolder::PrivateTempFolder(std::wstring parentFolder) : m_sParentFolder(std::move(parentFolder)) {}

PrivateTempFolder::~PrivateTempFolder() { remove(); }

PrivateTempFolder& PrivateTempFolder::forProcess()
{
    static PrivateTempFolder folder([] {
        const std::wstring runtime = AppFolders::runtimeDirectory();
        return runtime.empty() ? AppFolders::cacheDirectory() + L"/fwk/temp" : runtime + L"/fwk";
    }());
    return folder;
}

std::wstring PrivateTempFolder::path()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_sPath.empty())
        return m_sPath;
    if (!AppFolders::makePrivateDirectories(m_sParentFolder) || !parentIsPrivate())
        return std::wstring();
    removeFoldersOfEndedProcesses();
    const std::wstring own = m_sParentFolder + L"/" + std::to_wstring(::getpid());
    const std::string narrow = encodeUtf8(own);
    if (::mkdir(narrow.c_str(), 0700) != 0) {
        // A folder of our own process id can only be left from an earlier process that had the same id.
        if (errno != EEXIST)
            return std::wstring();
        removeTree(toFilePath(own));
        if (::mkdir(narrow.c_str(), 0700) != 0)
            return std::wstring();
    }
    m_sPath = own;
    return m_sPath;
}

void PrivateTempFolder::remove()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_sPath.empty())
        return;
    removeTree(toFilePath(m_sPath));
    m_sPath.clear();
}

// lstat looks at the parent itself, so a link fails the directory test. The mask 077 demands that
// group and others have no rights: 0700 passes, 0750 does not.
bool PrivateTempFolder::parentIsPrivate() const
{
    struct stat info {};
    return ::lstat(encodeUtf8(m_sParentFolder).c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

void PrivateTempFolder::removeFoldersOfEndedProcesses() const
{
    // Collected first and removed after the walk, so that the directory does not change under the
    // iterator.
    std::vector<std::filesystem::path> ended;
    std::error_code error;
    for (std::filesystem::directory_iterator it(toFilePath(m_sParentFolder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isProcessId(name))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        // Signal 0 only asks whether the process exists. EPERM means that it does, under another
        // user, so only ESRCH marks a folder for removal.
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            ended.push_back(it->path());
    }
    for (const auto& folder : ended)
        removeTree(folder);
}

bool PrivateTempFolder::writeNewFile(const std::wstring& path, const void* data, size_t size)
{
    const std::string narrow = encodeUtf8(path);
    const int fd = ::open(narrow.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool allWritten = writeAll(fd, data, size);
    // close stands first so that it runs even after a failed write.
    const bool written = (::close(fd) == 0) && allWritten;
    // Reached only once O_EXCL has made the file here, so an existing one is never deleted.
    if (!written)
        ::unlink(narrow.c_str());
    return written;
}

} // namespace zrplatform
