/*
 * Manages one desktop autostart file whose path is worked out anew from the configuration folder
 * and the entry's name on each call. With no configuration folder the path is empty: exists and
 * write then return false, while remove returns true because there is nothing to delete.
 */
#include "platform/AutostartEntry.h"

#include "platform/AppFolders.h"
#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zrplatform {

AutostartEntry::AutostartEntry(std::wstring name) : m_sName(std::move(name)) {}

std::wstring AutostartEntry::filePath() const
{
    const std::wstring config = AppFolders::configDirectory();
    return config.empty() ? std::wstring() : config + L"/autostart/" + m_sName + L".desktop";
}

bool AutostartEntry::exists() const
{
    struct stat info {};
    const std::wstring path = filePath();
    // lstat looks at the link itself, so a symbolic link with a missing target still counts as an
    // entry, just as unlink in remove deletes the link and not its target.
    return !path.empty() && ::lstat(encodeUtf8(path).c_str(), &info) == 0;
}

bool AutostartEntry::write(const std::wstring& programPath) const
{
    const std::wstring path = filePath();
    if (path.empty() || !AppFolders::makePrivateDirectories(path.substr(0, path.rfind(L'/'))))
        return false;
    const std::wstring text = L"[Desktop Entry]\nType=Application\nName=" + escapeValue(m_sName) +
                              L"\nExec=" + execValue(programPath) + L"\n";
    return replaceFile(path, encodeUtf8(text)) == ReplaceFileResult::Replaced;
}

bool AutostartEntry::remove() const
{
    const std::wstring path = filePath();
    if (path.empty())
        return true;
    return ::unlink(encodeUtf8(path).c_str()) == 0 || errno == ENOENT;
}

// The order of the steps matters, since the escapes of the value are applied to the backslashes
// added inside the quotes. The path /opt/a$b%c first becomes "/opt/a\$b%c", then "/opt/a\\$b%c",
// and finally "/opt/a\\$b%%c". A backslash in the path ends up as four.
std::wstring AutostartEntry::execValue(const std::wstring& programPath)
{
    std::wstring quoted = L"\"";
    for (wchar_t c : programPath) {
        if (c == L'"' || c == L'`' || c == L'$' || c == L'\\')
            quoted += L'\\';
        quoted += c;
    }
    quoted += L'"';
    std::wstring value;
    for (wchar_t c : escapeValue(quoted)) {
        value += c;
        if (c == L'%')
            value += L'%';
    }
    return value;
}

// A single pass over the input keeps the backslashes added here from being escaped again.
std::wstring AutostartEntry::escapeValue(const std::wstring& text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': escaped += L"\\\\"; break;
        case L'\n': escaped += L"\\n"; break;
        case L'\r': escaped += L"\\r"; break;
        case L'\t': escaped += L"\\t"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace zrplatform
