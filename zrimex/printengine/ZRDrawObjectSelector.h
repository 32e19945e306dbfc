/*
 * The constructor's argument type picks font or pen, and the destructor hands back what the
 * context returned at that time. With a null context both do nothing.
 */
#pragma once
#include "platform/DeviceContext.h"

namespace printengine {

// Selects a font or pen into a context for one scope and puts the previous one back.
class ZRDrawObjectSelector {
public:
    ZRDrawObjectSelector(zrplatform::DeviceContext* dc, const zrplatform::GdiFont* font)
        : m_DC(dc), m_PreviousFont(dc ? dc->selectFont(font) : nullptr), m_IsFont(true)
    {
    }
    ZRDrawObjectSelector(zrplatform::DeviceContext* dc, const zrplatform::GdiPen* pen)
        : m_DC(dc), m_PreviousPen(dc ? dc->selectPen(pen) : nullptr), m_IsFont(false)
    {
    }
    // A copy would put the previous object back a second time.
    ZRDrawObjectSelector(const ZRDrawObjectSelector&) = delete;
    ZRDrawObjectSelector& operator=(const ZRDrawObjectSelector&) = delete;
    virtual ~ZRDrawObjectSelector()
    {
        if (!m_DC)
            return;
        if (m_IsFont)
            m_DC->selectFont(m_PreviousFont);
        else
            m_DC->selectPen(m_PreviousPen);
    }

private:
    zrplatform::DeviceContext* m_DC;
    const zrplatform::GdiFont* m_PreviousFont = nullptr;
    const zrplatform::GdiPen* m_PreviousPen = nullptr;
    // Picks the pointer to restore; a null previous object is passed on too, so null cannot tell
    // the kinds apart.
    bool m_IsFont;
};

} // namespace printengine
