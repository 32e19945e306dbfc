#pragma once
// A solid pen: width in logical units (0 draws one device pixel wide) and a 0x00BBGGRR colour.
#include <cstdint>

namespace zrplatform {

using COLORREF = std::uint32_t;

constexpr COLORREF rgb(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct GdiPen {
    int width = 0;
    COLORREF color = 0;
};

} // namespace zrplatform
