#pragma once
#include <exception>
#include <string>

namespace zrplatform {

// A misused or exhausted archive: the cause and the path of the archive's file.
class CArchiveException : public std::exception {
public:
    enum Cause { readOnly = 2, endOfFile = 3, writeOnly = 4 };

    CArchiveException(int cause, std::wstring fileName) : m_cause(cause), m_strFileName(std::move(fileName)) {}

    const char* what() const noexcept override { return "archive operation failed"; }

    int m_cause;
    std::wstring m_strFileName;
};

} // namespace zrplatform
