/*
 * Finds the program's and the user's folders from the environment, the password database and
 * /proc, and creates folders on request. Four of the XDG getters share xdgDirectory and its
 * fallback below the home directory, while the runtime folder has no fallback. An empty string
 * means that no folder could be determined, so callers must test for it before appending to the
 * result.
 */
#include "platform/AppFolders.h"

#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrplatform {

namespace {

// "/usr/bin" gives "/usr", "/usr" gives "/", and a name without a slash gives an empty string. "/"
// is its own parent, which makePrivateDirectories checks to end its recursion.
std::wstring parentOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

// stat follows symbolic links, so a link to a directory counts as a directory.
bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::wstring homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return decodeUtf8(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return decodeUtf8(entry->pw_dir);
    return std::wstring();
}

std::wstring xdgDirectory(const char* variable, const wchar_t* homeFallback)
{
    // Relative values are invalid under the XDG rules and are ignored.
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return decodeUtf8(value);
    const std::wstring home = homeDirectory();
    return home.empty() ? std::wstring() : home + L"/" + homeFallback;
}

} // namespace

std::wstring AppFolders::executablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path short without an error, so a completely filled buffer is treated
    // as truncated. It also adds no terminator, hence the explicit length below.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer))
        return std::wstring();
    return decodeUtf8(std::string_view(buffer, static_cast<size_t>(n)));
}

std::wstring AppFolders::configDirectory() { return xdgDirectory("XDG_CONFIG_HOME", L".config"); }

std::wstring AppFolders::dataDirectory() { return xdgDirectory("XDG_DATA_HOME", L".local/share"); }

std::wstring AppFolders::stateDirectory() { return xdgDirectory("XDG_STATE_HOME", L".local/state"); }

std::wstring AppFolders::cacheDirectory() { return xdgDirectory("XDG_CACHE_HOME", L".cache"); }

std::wstring AppFolders::runtimeDirectory()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    return value && value[0] == '/' ? decodeUtf8(value) : std::wstring();
}

std::wstring AppFolders::programDataDirectory(const std::wstring& applicationName)
{
    const std::wstring programFolder = parentOf(executablePath());
    // An unreadable executable path leaves programFolder empty and also leads to the state folder.
    if (!programFolder.empty() && ::access(encodeUtf8(programFolder).c_str(), W_OK) == 0)
        return programFolder;
    const std::wstring state = stateDirectory();
    return state.empty() ? std::wstring() : state + L"/" + applicationName;
}

bool AppFolders::makePrivateDirectories(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::string narrow = encodeUtf8(path);
    if (isDirectory(narrow))
        return true;
    // Parents come first: for /a/b/c with only /a present, the recursion makes /a/b before /a/b/c.
    // Folders that already exist keep their permissions.
    const std::wstring parent = parentOf(path);
    if (!parent.empty() && parent != path && !makePrivateDirectories(parent))
        return false;
    // EEXIST can mean that another process made the folder after the check above, which is
    // success; a plain file of that name is not.
    return ::mkdir(narrow.c_str(), 0700) == 0 || (errno == EEXIST && isDirectory(narrow));
}

} // namespace zrplatform
