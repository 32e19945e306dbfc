#pragma once
#include <exception>
#include <string>

#include "common/UTF8Conversion.h"

namespace zrcommon {

// The common exception: every handler reads `message` directly.
class ZRException : public std::exception {
public:
    explicit ZRException(std::wstring text) : message(std::move(text)) {}
    ZRException(const ZRException&) = default;
    ZRException& operator=(const ZRException&) = default;
    ~ZRException() override = default;

    // The message as UTF-8, for code that knows only std::exception (the barriers at thread boundaries).
    const char* what() const noexcept override
    {
        try {
            m_What = toUTF8(message);
        } catch (...) {
            return "ZRException";
        }
        return m_What.c_str();
    }

    std::wstring message;

private:
    mutable std::string m_What;
};

} // namespace zrcommon
