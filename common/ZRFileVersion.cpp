/*
 * Gives version numbers to the running executable alone: reading compares the requested path with
 * the program's own and copies the build's constants on a match.
 */
#include "common/ZRFileVersion.h"

#include "common/UTF8Conversion.h"
#include "platform/AppFolders.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <sys/stat.h>

namespace zrcommon {

namespace {

// Compares device and inode rather than text, so a relative path or a link to the program is
// recognised too.
bool sameFile(const std::wstring& a, const std::wstring& b)
{
    struct stat first {}, second {};
    return ::stat(zrcommon::toUTF8(a).c_str(), &first) == 0 && ::stat(zrcommon::toUTF8(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

ZRFileVersion::ZRFileVersion(const std::wstring& path) { read(path); }

void ZRFileVersion::read(const std::wstring& path)
{
    const std::wstring program = zrplatform::AppFolders::executablePath();
    if (!sameFile(path.empty() ? program : path, program))
        return;
    productMajor = FWK_VERSION_MAJOR;
    productMinor = FWK_VERSION_MINOR;
    productBuild = FWK_VERSION_BUILD;
    productRevision = FWK_VERSION_REVISION;
    fileMajor = FWK_VERSION_MAJOR;
    fileMinor = FWK_VERSION_MINOR;
}

// Numbers that were never set show as "-1.-1.-1".
std::wstring ZRFileVersion::toString() const
{
    return zrplatform::formatString(L"%d.%d.%d", productMajor, productMinor, productRevision);
}

} // namespace zrcommon
