#pragma once
// Reads the first bytes of a file for a probe that must tell "missing" from "held by another program".
#include <string>
#include <vector>

namespace zrplatform {

enum class FileStartResult {
    Read,             // bytes holds what the file has, up to the count asked for
    NotFound,         // the file or its folder does not exist
    SharingViolation, // another process holds an exclusive advisory lock on the file
    OpenFailed,       // any other reason the file could not be opened, or it is no regular file
};

FileStartResult readFileStart(const std::wstring& path, size_t count, std::vector<unsigned char>& bytes);

} // namespace zrplatform
