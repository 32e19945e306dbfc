#pragma once
// File and path operations. Paths use '/'. Probes answer with a bool; nothing here throws.
#include "platform/SystemTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zrcommon {

class ZRFileUtils {
public:
    // The path itself, taken literally (no wildcards): an entry that is not a folder / that is a folder.
    // A path that ends in '/' (the root among them) is not found.
    static bool fileExists(const std::wstring& path);
    static bool directoryExists(const std::wstring& path);

    // One folder; on failure the optional error text receives the system's message, on success it is emptied.
    static bool createDirectory(const std::wstring& path, std::wstring* errorText = nullptr);
    // One empty folder; the error text as above.
    static bool removeDirectory(const std::wstring& path, std::wstring* errorText = nullptr);

    // 1 the drive (always empty here), 2 the folder with its trailing '/', 3 the file name without extension,
    // 4 the extension with its dot; any other part is empty.
    static std::wstring splitPath(int part, const std::wstring& path);
    // The file name with its extension.
    static std::wstring getFileName(const std::wstring& path);
    // Drops one final '/' when there is one.
    static void removeTrailingBackslash(std::wstring& path);

    // The size in bytes; 0 when it cannot be read.
    static uint64_t getFileSize(const std::wstring& path);
    // "1,234,567".
    static std::wstring formatThousands(uint64_t number);
    // "1,023 B", "1.07 KB", "50 MB", "3 GB".
    static std::wstring formatFileSize(uint64_t bytes);

    // The file's creation, last-access and last-write times in UTC, as the file system keeps them; '"' around
    // the path are ignored. Where the file system keeps no creation time, the last-write time stands in for it.
    // On failure a trace line and false.
    static bool getCreationDate(const std::wstring& path, SYSTEMTIME& creation, SYSTEMTIME& lastAccess,
                                SYSTEMTIME& lastWrite);
    static bool getCreationTime(const std::wstring& path, SYSTEMTIME& creation);

    // 1 "BMP", 2 "PNG", 3 "GIF", 4 "JPG", 0 any other extension (compared without regard to case).
    static int getImageType(const std::wstring& extension);
    static std::wstring getImageExtension(int type);

    // Full paths of the entries that match the pattern's last part ('*' and '?' wildcards, without regard to
    // case) and are of a kind asked for, sorted by name; "." and ".." are never listed.
    static std::vector<std::wstring> listDirectory(const std::wstring& pattern, bool files, bool directories);
};

std::wstring getDriveOfPath(const std::wstring& path);
std::wstring getDirectoryOfPath(const std::wstring& path);
std::wstring getFileTitleOfPath(const std::wstring& path);

} // namespace zrcommon
