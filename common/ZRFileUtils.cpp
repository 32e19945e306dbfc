/*
 * Wraps POSIX file calls for callers that hold wide-string paths: a path is turned into UTF-8 just
 * before the system call, and a failure comes back as false, 0 or an empty list. The existence
 * tests, the size and the listing share one stat helper. Path splitting works on the text alone,
 * and the listing relies on it to separate the folder it opens from the name pattern it matches.
 * No state is kept between calls.
 */
#include "common/ZRFileUtils.h"

#include "common/UTF8Conversion.h"
#include "common/ZRAppUtils.h"
#include "common/ZRTrace.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrcommon {


namespace {

const char SOURCE[] = ".\\zrfileutils";

enum PathPart { PART_DRIVE = 1, PART_DIRECTORY = 2, PART_TITLE = 3, PART_EXTENSION = 4 };

bool statOf(const std::wstring& path, struct stat& info)
{
    // stat follows symbolic links: a link to a folder counts as a folder, and a dangling link as
    // not found.
    return !path.empty() && ::stat(toUTF8(path).c_str(), &info) == 0;
}

// An existence test names an entry: a path that ends in '/' (the root among them) names none.
bool statOfEntry(const std::wstring& path, struct stat& info)
{
    return !path.empty() && path.back() != L'/' && statOf(path, info);
}

// Windows wildcards: '*' any run of characters, '?' one character; letters match without regard to case.
bool wildcardMatch(std::wstring_view name, std::wstring_view pattern)
{
    // On a mismatch the scan returns to the latest '*' and lets it take one character more, so no
    // recursion is needed. With "ab.b" and "*b", the '*' first takes "a" and 'b' matches; the
    // pattern is then used up with ".b" left, so the '*' grows to "ab" and then "ab.", and the
    // last 'b' ends both.
    size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || zrplatform::equalsNoCase(name.substr(n, 1), pattern.substr(p, 1)))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run.
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

bool reportResult(bool succeeded, std::wstring* errorText)
{
    if (errorText)
        *errorText = succeeded ? std::wstring() : ZRAppUtils::getLastErrorText();
    return succeeded;
}

std::wstring hundredths(uint64_t bytes, uint64_t unit, const wchar_t* unitName)
{
    // Cut off, not rounded: 1100 bytes in KB leave 76, and 7600 / 1024 gives 7, hence "1.07 KB".
    // The remainder is below one unit, at most 1 GB here, so multiplying by 100 cannot overflow.
    const int fraction = static_cast<int>((bytes % unit) * 100 / unit);
    return zrplatform::formatString(L"%s.%02d %s", ZRFileUtils::formatThousands(bytes / unit).c_str(), fraction,
                                    unitName);
}

// Seconds and nanoseconds since 1970 as a FILETIME: 100-nanosecond steps since 1601.
bool toSystemTime(const statx_timestamp& stamp, SYSTEMTIME& time)
{
    const int64_t secondsFrom1601To1970 = 11644473600;
    const int64_t lastSecondOfFileTimes = INT64_MAX / 10000000 - secondsFrom1601To1970;
    // The range is tested before any arithmetic, so neither the addition nor the multiplication
    // below can overflow. Times before 1601 are refused because a FILETIME counts up from there.
    if (stamp.tv_sec < -secondsFrom1601To1970 || stamp.tv_sec > lastSecondOfFileTimes)
        return false;
    const int64_t seconds = stamp.tv_sec + secondsFrom1601To1970;
    const uint64_t ticks = static_cast<uint64_t>(seconds) * 10000000u + stamp.tv_nsec / 100;
    const FILETIME fileTime{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
    return zrplatform::FileTimeToSystemTime(fileTime, time);
}

bool traceTimesFailure()
{
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"ERROR: ZRFileUtils::getCreationDate: %s\n",
                 ZRAppUtils::getLastErrorText().c_str());
    return false;
}

} // namespace

// Devices, sockets and pipes count as files too, since only folders are excluded.
bool ZRFileUtils::fileExists(const std::wstring& path)
{
    struct stat info {};
    return statOfEntry(path, info) && !S_ISDIR(info.st_mode);
}

bool ZRFileUtils::directoryExists(const std::wstring& path)
{
    struct stat info {};
    return statOfEntry(path, info) && S_ISDIR(info.st_mode);
}

bool ZRFileUtils::createDirectory(const std::wstring& path, std::wstring* errorText)
{
    // mkdir makes just the last part: it fails when the parent is missing or the name already
    // exists. The process's umask reduces the mode 0777.
    return reportResult(::mkdir(toUTF8(path).c_str(), 0777) == 0, errorText);
}

bool ZRFileUtils::removeDirectory(const std::wstring& path, std::wstring* errorText)
{
    return reportResult(::rmdir(toUTF8(path).c_str()) == 0, errorText);
}

std::wstring ZRFileUtils::splitPath(int part, const std::wstring& path)
{
    // "/a/b.tar.gz" splits into "/a/", "b.tar" and ".gz". In "/a.d/file" the last dot lies before
    // the name, so there is no extension; ".profile" has an empty title and is all extension.
    // Folder, title and extension joined give the path back.
    const size_t nameStart = path.find_last_of(L'/') + 1; // 0 when there is no folder part
    const size_t dot = path.find_last_of(L'.');
    const size_t extensionStart = (dot == std::wstring::npos || dot < nameStart) ? path.size() : dot;
    switch (part) {
    case PART_DRIVE: return std::wstring();
    case PART_DIRECTORY: return path.substr(0, nameStart);
    case PART_TITLE: return path.substr(nameStart, extensionStart - nameStart);
    case PART_EXTENSION: return path.substr(extensionStart);
    default: return std::wstring();
    }
}

std::wstring ZRFileUtils::getFileName(const std::wstring& path)
{
    return splitPath(PART_TITLE, path) + splitPath(PART_EXTENSION, path);
}

// The root "/" becomes empty, and "a//" keeps one slash.
void ZRFileUtils::removeTrailingBackslash(std::wstring& path)
{
    if (!path.empty() && path.back() == L'/')
        path.pop_back();
}

// An empty file gives 0 as well, so 0 alone does not prove a failure.
uint64_t ZRFileUtils::getFileSize(const std::wstring& path)
{
    struct stat info {};
    return statOf(path, info) ? static_cast<uint64_t>(info.st_size) : 0;
}

std::wstring ZRFileUtils::formatThousands(uint64_t number)
{
    const std::wstring digits = std::to_wstring(number);
    std::wstring text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 gets one with 6 and one
        // with 3 left. The test i > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += L',';
        text += digits[i];
    }
    return text;
}

std::wstring ZRFileUtils::formatFileSize(uint64_t bytes)
{
    const uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
    std::wstring text;
    if (bytes < KB)
        text = formatThousands(bytes) + L" B";
    else if (bytes < MB)
        text = hundredths(bytes, KB, L"KB");
    else if (bytes < GB)
        text = hundredths(bytes, MB, L"MB");
    else
        text = hundredths(bytes, GB, L"GB");
    // Whole amounts lose their decimals: 1024 bytes give "1.00 KB", then "1 KB". Thousands are
    // grouped with commas, so ".00" can only be the fraction.
    for (size_t at = text.find(L".00"); at != std::wstring::npos; at = text.find(L".00", at))
        text.erase(at, 3);
    return text;
}

bool ZRFileUtils::getCreationDate(const std::wstring& path, SYSTEMTIME& creation, SYSTEMTIME& lastAccess,
                                  SYSTEMTIME& lastWrite)
{
    std::wstring bare = path;
    while (!bare.empty() && bare.front() == L'"')
        bare.erase(0, 1);
    while (!bare.empty() && bare.back() == L'"')
        bare.pop_back();
    struct statx info {};
    if (::statx(AT_FDCWD, toUTF8(bare).c_str(), 0, STATX_BTIME | STATX_ATIME | STATX_MTIME, &info) != 0)
        return traceTimesFailure();
    // statx can succeed without a creation time; only the mask bit tells whether stx_btime was
    // filled in.
    const statx_timestamp& created = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    // Conversion stops at the first time out of range, so after false the outputs may be partly
    // set.
    if (!toSystemTime(created, creation) || !toSystemTime(info.stx_atime, lastAccess) ||
        !toSystemTime(info.stx_mtime, lastWrite))
        return traceTimesFailure();
    return true;
}

bool ZRFileUtils::getCreationTime(const std::wstring& path, SYSTEMTIME& creation)
{
    SYSTEMTIME lastAccess, lastWrite;
    return getCreationDate(path, creation, lastAccess, lastWrite);
}

// Expects the extension without its dot, unlike the one splitPath returns: "png" gives 2, ".png"
// gives 0. The loop's bounds must follow the cases of getImageExtension.
int ZRFileUtils::getImageType(const std::wstring& extension)
{
    for (int type = 1; type <= 4; ++type) {
        if (zrplatform::equalsNoCase(extension, getImageExtension(type)))
            return type;
    }
    return 0;
}

std::wstring ZRFileUtils::getImageExtension(int type)
{
    switch (type) {
    case 1: return L"BMP";
    case 2: return L"PNG";
    case 3: return L"GIF";
    case 4: return L"JPG";
    default: return std::wstring();
    }
}

std::vector<std::wstring> ZRFileUtils::listDirectory(const std::wstring& pattern, bool files, bool directories)
{
    std::vector<std::wstring> paths;
    if (pattern.empty())
        return paths;
    // A pattern without '/' lists the current folder, and its results are bare names. One that
    // ends in '/' has an empty name pattern and matches nothing.
    const std::wstring folder = getDirectoryOfPath(pattern);
    const std::wstring namePattern = getFileName(pattern);
    DIR* listing = ::opendir(folder.empty() ? "." : toUTF8(folder).c_str());
    if (!listing)
        return paths;
    while (const dirent* entry = ::readdir(listing)) {
        const std::wstring name = zrcommon::fromUTF8(entry->d_name);
        if (name == L"." || name == L".." || !wildcardMatch(name, namePattern))
            continue;
        const std::wstring path = folder + name;
        struct stat info {};
        // Entries that vanish during the listing and dangling links are left out.
        if (!statOf(path, info))
            continue;
        if (S_ISDIR(info.st_mode) ? directories : files)
            paths.push_back(path);
    }
    ::closedir(listing);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::wstring getDriveOfPath(const std::wstring& path) { return ZRFileUtils::splitPath(PART_DRIVE, path); }

std::wstring getDirectoryOfPath(const std::wstring& path) { return ZRFileUtils::splitPath(PART_DIRECTORY, path); }

std::wstring getFileTitleOfPath(const std::wstring& path) { return ZRFileUtils::splitPath(PART_TITLE, path); }

} // namespace zrcommon
