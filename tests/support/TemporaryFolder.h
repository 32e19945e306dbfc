#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FilePath.h"

namespace fwktest {

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fwktest-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_Path; }
    std::wstring wide(const std::string& relative = std::string()) const
    {
        return relative.empty() ? zrplatform::fromFilePath(m_Path) : zrplatform::fromFilePath(m_Path / relative);
    }

    // Writes a file of the given content below the folder and returns its full path.
    std::wstring writeFile(const std::string& relative, const std::string& content = std::string()) const
    {
        std::ofstream(m_Path / relative, std::ios::binary) << content;
        return wide(relative);
    }

private:
    std::filesystem::path m_Path;
};

} // namespace fwktest
