#pragma once
#include <cstdint>
#include <string>

namespace zrplatform {

// A file on disk read and written as raw bytes. A default-constructed file is not open.
class CFile {
public:
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000, // create, or truncate an existing file
        shareExclusive = 0x0010, // while open, every other open finds the file in use
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    // Answers whether the file is now open; a file that was open is closed first.
    bool Open(const std::wstring& path, unsigned flags);
    void Close();
    bool IsOpen() const { return m_hFile >= 0; }

    // The bytes read, fewer than asked only at the end of the file. Failures raise CFileException.
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);
    uint64_t GetLength() const;
    uint64_t GetPosition() const;
    // Moves to the offset counted from `from`; answers the new position.
    uint64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }

    const std::wstring& GetFilePath() const { return m_strFileName; }

private:
    [[noreturn]] void fail(int osError) const;

    int m_hFile = -1;
    std::wstring m_strFileName;
};

} // namespace zrplatform
