/*
 * Shrinks the rectangle to the area's size first and moves it afterwards, so the clamp bounds
 * never cross.
 */
#include "zrgui/ZRScreenFit.h"

#include <algorithm>

namespace zrgui {

QRect fitIntoArea(const QRect& rect, const QRect& area)
{
    QRect fitted(rect.topLeft(), QSize(std::min(rect.width(), area.width()), std::min(rect.height(), area.height())));
    // For an area from 0 to 99 and a width of 30, left ends at most at 99 - 30 + 1 = 70.
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

} // namespace zrgui
