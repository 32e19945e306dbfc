#pragma once
#include <exception>
#include <string>

namespace zrplatform {

// A failed operation on an open file: the cause, the system's error number and the file's path.
class CFileException : public std::exception {
public:
    enum Cause { genericException = 1 };

    CFileException(int cause, int osError, std::wstring fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
    {
    }

    const char* what() const noexcept override { return "file operation failed"; }

    int m_cause;
    int m_lOsError;
    std::wstring m_strFileName;
};

} // namespace zrplatform
