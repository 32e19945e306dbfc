#pragma once
// A colour as stored files hold it and the program compares it: 0x00BBGGRR.
#include <cstdint>

namespace zrplatform {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

} // namespace zrplatform
