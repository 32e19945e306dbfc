#pragma once
// One-entry ZIP archives in memory, protected with the traditional ZIP encryption: what the attached files
// are packed into. Readable by the common zip tools, and the other way round.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zrplatform {

// A damaged archive, a wrong password or an entry larger than allowed.
class ZipException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipArchive {
public:
    // Compression level 0 (stored) to 9; -1 is the library's default.
    static std::vector<unsigned char> pack(const std::string& entryName, const void* data, size_t size,
                                           const std::string& password, int level = -1);
    // The entry's bytes; nothing when the archive has no entry of that name. The entry may state a size of
    // at most maxSize and must inflate to exactly what it states; memory is taken as its data arrives.
    static std::optional<std::vector<unsigned char>> extract(const void* archive, size_t size, const std::string& entryName,
                                                             const std::string& password, uint64_t maxSize);
    // The password as ZIP tools of the Windows ANSI code page (1252) take it: one byte a character, '?' for a
    // character that page lacks.
    static std::string ansiPassword(const std::wstring& password);
};

} // namespace zrplatform
