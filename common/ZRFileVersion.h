#pragma once
#include <string>

namespace zrcommon {

// The version numbers of a program file. On Linux only the running program carries them: they are the
// version of the build. Every other file leaves the numbers at -1.
class ZRFileVersion {
public:
    // An empty path means the running program.
    explicit ZRFileVersion(const std::wstring& path);

    void read(const std::wstring& path);
    // "major.minor.revision" (the build number is not shown).
    std::wstring toString() const;

    int productMajor = -1;
    int productMinor = -1;
    int productBuild = -1;
    int productRevision = -1;
    int fileMajor = -1;
    int fileMinor = -1;
};

} // namespace zrcommon
