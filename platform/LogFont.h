#pragma once
// A logical font description with the fields, widths and order of the Win32 LOGFONTW, so that stored fonts
// keep their numbers. The face name is UTF-16, NUL-terminated, at most 31 units.
#include <cstdint>

namespace zrplatform {

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[LF_FACESIZE] = {};
};

static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW keeps the Win32 layout");

} // namespace zrplatform
