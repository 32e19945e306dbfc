/*
 * Moves bytes between a caller and a file through one in-memory buffer, in a direction fixed at
 * construction. When storing, Write fills the buffer and Flush, Close or the destructor pushes it
 * to the file; when loading, Read refills it from the file and hands it out in pieces. The integer
 * operators sit on top of Write and Read. The file is borrowed and must stay open until the
 * archive is closed, because closing may still write.
 */
#include "platform/CArchive.h"

#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstring>

namespace zrplatform {

// A size of zero or less becomes one byte; a negative int cast to size_t would ask for an enormous
// buffer.
CArchive::CArchive(CFile* file, unsigned mode, int bufferSize)
    : m_pFile(file), m_nMode(mode), m_Buffer(static_cast<size_t>(std::max(bufferSize, 1)))
{
}

CArchive::~CArchive()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; callers that must know call Close themselves.
    }
}

void CArchive::checkLoading() const
{
    if (!IsLoading())
        throw CArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
}

void CArchive::checkStoring() const
{
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
}

unsigned CArchive::Read(void* buffer, unsigned count)
{
    checkLoading();
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // Buffered bytes go out first to keep their order. With 100 bytes left in a 4096-byte
        // buffer, a request for 5000 copies those 100, then asks the file for 4900 directly.
        if (m_nBufferRead == m_nBufferUsed) {
            // Large reads bypass the buffer.
            if (count - done >= m_Buffer.size())
                return done + m_pFile->Read(out + done, count - done);
            m_nBufferUsed = m_pFile->Read(m_Buffer.data(), static_cast<unsigned>(m_Buffer.size()));
            m_nBufferRead = 0;
            if (m_nBufferUsed == 0)
                break;
        }
        const size_t n = std::min<size_t>(count - done, m_nBufferUsed - m_nBufferRead);
        std::memcpy(out + done, m_Buffer.data() + m_nBufferRead, n);
        m_nBufferRead += n;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CArchive::Write(const void* buffer, unsigned count)
{
    checkStoring();
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Older bytes must reach the file first, or a large block written directly would overtake
    // them.
    if (m_nBufferUsed + count > m_Buffer.size())
        Flush();
    if (count >= m_Buffer.size()) {
        m_pFile->Write(in, count);
        return;
    }
    std::memcpy(m_Buffer.data() + m_nBufferUsed, in, count);
    m_nBufferUsed += count;
}

uint64_t CArchive::GetBytesLeft() const
{
    checkLoading();
    // The file position runs ahead of the caller by the unread part of the buffer. After 4 bytes
    // of a 10000-byte file: 4092 + 5904 = 9996.
    return (m_nBufferUsed - m_nBufferRead) + (m_pFile->GetLength() - m_pFile->GetPosition());
}

void CArchive::Flush()
{
    if (IsStoring() && m_nBufferUsed > 0) {
        const size_t pending = m_nBufferUsed;
        // Emptied before the write, so bytes whose write throws are not sent again by a later
        // Flush.
        m_nBufferUsed = 0;
        m_pFile->Write(m_Buffer.data(), static_cast<unsigned>(pending));
    }
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    Flush();
}

CArchive& CArchive::operator<<(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    Write(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value)
{
    unsigned char bytes[4];
    // On a short read the value stays untouched, but the bytes that were left are consumed.
    if (Read(bytes, sizeof bytes) != sizeof bytes)
        throw CArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return *this;
}

} // namespace zrplatform
