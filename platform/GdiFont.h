#pragma once
// A font object as a drawing context selects it: the logical font it was created from.
#include "platform/LogFont.h"

namespace zrplatform {

class GdiFont {
public:
    // Every record gives a font here (the device substitutes what it lacks); the result keeps the caller's
    // check for a font that could not be made.
    bool createFontIndirect(const LOGFONTW& font)
    {
        m_LogFont = font;
        m_Created = true;
        return true;
    }
    void deleteObject() { m_Created = false; }
    bool isCreated() const { return m_Created; }
    const LOGFONTW& logFont() const { return m_LogFont; }

private:
    LOGFONTW m_LogFont{};
    bool m_Created = false;
};

} // namespace zrplatform
