#pragma once
#include "platform/CFile.h"

#include <cstdint>
#include <vector>

namespace zrplatform {

// A buffered stream of values over a file, either for storing or for loading. Integers are little-endian.
// Reading from a storing archive raises CArchiveException writeOnly, writing to a loading one readOnly.
class CArchive {
public:
    enum Mode : unsigned { store = 0, load = 1 };

    CArchive(CFile* file, unsigned mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Writes out what a storing archive still holds; call Close to see a failure.
    virtual ~CArchive();

    bool IsLoading() const { return m_nMode == load; }
    bool IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }

    // The bytes read, fewer than asked only at the end of the file.
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);
    // Bytes a loading archive can still read.
    uint64_t GetBytesLeft() const;
    void Flush();
    void Close();

    // Fewer than four bytes left raises CArchiveException endOfFile.
    CArchive& operator<<(int32_t value);
    CArchive& operator>>(int32_t& value);

private:
    void checkLoading() const;
    void checkStoring() const;

    CFile* m_pFile;
    unsigned m_nMode;
    std::vector<unsigned char> m_Buffer;
    size_t m_nBufferUsed = 0; // storing: bytes waiting to be written; loading: bytes filled
    size_t m_nBufferRead = 0; // loading: bytes of the buffer already handed out
    bool m_bClosed = false;
};

} // namespace zrplatform
