#pragma once
// A failure that ends a load, save or conversion with one of the engine's result codes.
#include <string>

#include "common/ZRException.h"

namespace dataengine {

class DatabaseException : public zrcommon::ZRException {
public:
    DatabaseException(int code, const std::wstring& text) : zrcommon::ZRException(text), m_nCode(code) {}
    DatabaseException(const DatabaseException&) = default;
    DatabaseException& operator=(const DatabaseException&) = default;
    ~DatabaseException() override = default;

    int getCode() const { return m_nCode; }

private:
    int m_nCode;
};

} // namespace dataengine
