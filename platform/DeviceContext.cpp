/*
 * Keeps the drawing state that concrete contexts share: the mapping, the selected font and pen,
 * and a stack of saved states. Setters return the previous value so that a caller can put it back.
 * Fonts and pens are held as bare pointers, in saved states too, so they must outlive their
 * selection and any restore that brings them back.
 */
#include "platform/DeviceContext.h"

#include "platform/MulDiv.h"

namespace zrplatform {

namespace {

bool scales(const DeviceContext& dc, SIZE window, SIZE viewport)
{
    // Zero window extents are ruled out because lpToDp divides by them. Equal extents map one to
    // one and need no arithmetic.
    return dc.getMapMode() == MM_ANISOTROPIC && window.cx != 0 && window.cy != 0 &&
           (window != viewport);
}

} // namespace

int DeviceContext::setMapMode(int mode)
{
    const int previous = m_State.mapMode;
    m_State.mapMode = mode;
    return previous;
}

SIZE DeviceContext::setWindowExt(SIZE extent)
{
    const SIZE previous = m_State.windowExt;
    m_State.windowExt = extent;
    return previous;
}

SIZE DeviceContext::setViewportExt(SIZE extent)
{
    const SIZE previous = m_State.viewportExt;
    m_State.viewportExt = extent;
    return previous;
}

POINT DeviceContext::lpToDp(POINT point) const
{
    if (!scales(*this, m_State.windowExt, m_State.viewportExt))
        return point;
    // With a window extent of 1000 and a viewport extent of 500, logical 200 becomes 200 * 500 /
    // 1000 = 100.
    return POINT{mulDiv(point.x, m_State.viewportExt.cx, m_State.windowExt.cx),
                 mulDiv(point.y, m_State.viewportExt.cy, m_State.windowExt.cy)};
}

POINT DeviceContext::dpToLp(POINT point) const
{
    // Here the viewport extents are the divisors, so they must be nonzero as well; otherwise the
    // point comes back unchanged.
    if (!scales(*this, m_State.windowExt, m_State.viewportExt) || m_State.viewportExt.cx == 0 ||
        m_State.viewportExt.cy == 0)
        return point;
    return POINT{mulDiv(point.x, m_State.windowExt.cx, m_State.viewportExt.cx),
                 mulDiv(point.y, m_State.windowExt.cy, m_State.viewportExt.cy)};
}

int DeviceContext::saveDC()
{
    m_Saved.push_back(m_State);
    // Levels count from 1, so the new stack size is the level just saved.
    return static_cast<int>(m_Saved.size());
}

bool DeviceContext::restoreDC(int savedLevel)
{
    if (savedLevel < 1 || savedLevel > static_cast<int>(m_Saved.size()))
        return false;
    m_State = m_Saved[static_cast<size_t>(savedLevel - 1)];
    // The restored level goes too, with all levels above it. After three saves, restoreDC(1)
    // brings back the first state and leaves the stack empty.
    m_Saved.resize(static_cast<size_t>(savedLevel - 1));
    return true;
}

const GdiFont* DeviceContext::selectFont(const GdiFont* font)
{
    const GdiFont* previous = m_State.font;
    m_State.font = font;
    return previous;
}

const GdiPen* DeviceContext::selectPen(const GdiPen* pen)
{
    const GdiPen* previous = m_State.pen;
    m_State.pen = pen;
    return previous;
}

const LOGFONTW& DeviceContext::selectedLogFont() const
{
    // A selected font that has not been created counts as none, and the default font answers for
    // it.
    return m_State.font && m_State.font->isCreated() ? m_State.font->logFont() : m_DefaultFont.logFont();
}

const GdiPen& DeviceContext::selectedPen() const { return m_State.pen ? *m_State.pen : m_DefaultPen; }

} // namespace zrplatform
