/*
 * Wraps one POSIX file descriptor, which the object owns from a successful Open until Close or
 * destruction. Open reports failure by its result, while the other operations turn a failed system
 * call into a CFileException through fail, with the error number and the path. Reads, writes and
 * seeks share the descriptor's single file position.
 */
#include "platform/CFile.h"

#include "platform/CFileException.h"
#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrplatform {

CFile::~CFile()
{
    Close();
}

bool CFile::Open(const std::wstring& path, unsigned flags)
{
    Close();
    int oflags = O_CLOEXEC;
    // Read-write is tested first and wins over modeWrite. modeRead is zero and cannot be tested as
    // a bit, so it is what remains.
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate)
        oflags |= O_CREAT | O_TRUNC;
    m_hFile = ::open(encodeUtf8(path).c_str(), oflags, 0666);
    if (m_hFile < 0)
        return false;
    // Others find the file in use (a whole-file lock), as a file opened without sharing is on Windows.
    if ((flags & shareExclusive) && flock(m_hFile, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_hFile);
        // Back to the not-open state, so that a later Close does not close a descriptor number
        // that may by then belong to another file.
        m_hFile = -1;
        return false;
    }
    m_strFileName = path;
    return true;
}

void CFile::Close()
{
    // Closing the descriptor also gives up a lock taken by Open. On a file that is not open this
    // does nothing.
    if (m_hFile >= 0)
        ::close(m_hFile);
    m_hFile = -1;
    m_strFileName.clear();
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // A single read may deliver less than asked before the end of the file, so only a result
        // of zero ends the loop early. A signal that interrupts the call leads to another try.
        const ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (!writeAll(m_hFile, buffer, count))
        fail(errno);
}

uint64_t CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        fail(errno);
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::GetPosition() const
{
    // Moving by zero from the current place changes nothing and answers the position.
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        fail(errno);
    return static_cast<uint64_t>(position);
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (position < 0)
        fail(errno);
    return static_cast<uint64_t>(position);
}

void CFile::fail(int osError) const
{
    throw CFileException(CFileException::genericException, osError, m_strFileName);
}

} // namespace zrplatform
