#pragma once
// Our wide text as a file-system path and back. A path holds the name's bytes, and names are UTF-8 whatever the
// process's locale: the standard library's own conversion of wide text goes through the locale, and under the
// "C" locale it throws for every character beyond ASCII. Nothing else turns wide text into a path.
#include <filesystem>
#include <string>
#include <string_view>

namespace zrplatform {

std::filesystem::path toFilePath(std::wstring_view text);
std::wstring fromFilePath(const std::filesystem::path& path);

} // namespace zrplatform
