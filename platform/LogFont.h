#pragma once
// A logical font description with the fields, widths and order of the Win32 LOGFONTW, so that stored fonts
// keep their numbers. The face name is UTF-16, NUL-terminated, at most 31 units.
#include <algorithm>
#include <cstdint>
#include <string_view>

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

// The face name up to its NUL, and never past the field: a font filled from outside may use all 32 units.
inline std::u16string_view faceNameOf(const LOGFONTW& font)
{
    const char16_t* end = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0');
    return std::u16string_view(font.lfFaceName, static_cast<size_t>(end - font.lfFaceName));
}

} // namespace zrplatform
