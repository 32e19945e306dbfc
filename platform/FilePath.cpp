/*
 * Converts wide text to a path and back by way of the path's native UTF-8 bytes.
 */
#include "platform/FilePath.h"

#include "platform/Text.h"

namespace zrplatform {

std::filesystem::path toFilePath(std::wstring_view text) { return std::filesystem::path(encodeUtf8(text)); }

std::wstring fromFilePath(const std::filesystem::path& path) { return decodeUtf8(path.native()); }

} // namespace zrplatform
