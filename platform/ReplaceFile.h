#pragma once
#include <span>
#include <string>
#include <string_view>

namespace zrplatform {

// Writes the bytes to a new file beside path and renames it over path, so that a reader sees the old file or
// the whole new one, never a cut one. Every write, the sync and the close are checked; on failure the
// temporary file is removed, path is left as it was, and the result is the errno of the failed step (else 0).
// The new file gets the usual permissions (0666 less the umask).
int replaceFileContents(const std::wstring& path, std::string_view bytes);
// The same for content held in pieces: the file holds them one after the other.
int replaceFileContents(const std::wstring& path, std::span<const std::string_view> pieces);

} // namespace zrplatform
