#pragma once
// Comparison of secrets whose time does not depend on where they differ: every unit is looked at.
#include <string>

namespace zrcrypt {

inline bool secretsEqual(const std::wstring& a, const std::wstring& b)
{
    volatile unsigned difference = a.size() == b.size() ? 0u : 1u;
    const size_t length = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i) {
        const wchar_t x = i < a.size() ? a[i] : L'\0';
        const wchar_t y = i < b.size() ? b[i] : L'\0';
        difference = difference | static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

} // namespace zrcrypt
