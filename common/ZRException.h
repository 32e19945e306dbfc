#pragma once
#include <exception>
#include <string>

namespace zrcommon {

// The common exception: every handler reads `message` directly.
class ZRException : public std::exception {
public:
    explicit ZRException(std::wstring text) : message(std::move(text)) {}
    ZRException(const ZRException&) = default;
    ZRException& operator=(const ZRException&) = default;
    ~ZRException() override = default;

    std::wstring message;
};

} // namespace zrcommon
