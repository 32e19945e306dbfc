#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace zrplatform {

// Writes every byte to the descriptor, resuming after short writes and interruptions.
bool writeAll(int fd, const void* data, size_t size);

enum class ReplaceFileResult {
    Replaced,
    CannotCreate, // no new file could be made beside the old one
    WriteFailed,  // writing, flushing or renaming failed
};

// Writes the bytes to a new file beside `path` (private to the user), flushes it to the disk and renames it
// over `path`. On failure the old file is untouched, nothing is left beside it, and errno tells why.
ReplaceFileResult replaceFile(const std::wstring& path, const std::string& bytes);

// Whether this process may write the file, or make and remove files in the folder, by its own rights.
bool mayWrite(const std::wstring& path);

// Opens a log for appending, as every process writing to it does, so that each write lands whole at its end.
// With `fresh` it is emptied first, unless another process still has it open: a second instance of a program
// adds to the running one's log instead of destroying it. Null when it cannot be opened.
FILE* openSharedLog(const std::string& path, bool fresh);

} // namespace zrplatform
