#pragma once
// Keeping a window's rectangle on the screen.
#include <QRect>

namespace zrgui {

// The rectangle moved (and shrunk where it is larger) so that it lies wholly inside the area.
QRect fitIntoArea(const QRect& rect, const QRect& area);

} // namespace zrgui
