#pragma once
// The bytes of a file as a test reads them back; empty when there is no such file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FilePath.h"

namespace fwktest {

inline std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string contentOf(const std::wstring& path) { return contentOf(zrplatform::toFilePath(path)); }

} // namespace fwktest
