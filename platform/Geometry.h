#pragma once
// POINT and SIZE with their Win32 fields, and the rectangle operations the layout code needs on RECT
// (right and bottom exclusive, so the width is right - left).
#include "platform/Rect.h"

#include <algorithm>
#include <cstdint>

namespace zrplatform {

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const POINT&) const = default;
};

struct SIZE {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    bool operator==(const SIZE&) const = default;
};

inline RECT makeRect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }
inline int rectWidth(const RECT& r) { return r.right - r.left; }
inline int rectHeight(const RECT& r) { return r.bottom - r.top; }
// Empty as Win32 counts it: no area.
inline bool isRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline void offsetRect(RECT& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

inline void inflateRect(RECT& r, int dx, int dy)
{
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
}

// The union of two rectangles; an empty one adds nothing, and two empty ones give the zero rectangle.
inline RECT unionRect(const RECT& a, const RECT& b)
{
    if (isRectEmpty(a))
        return isRectEmpty(b) ? RECT{} : b;
    if (isRectEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The same rectangle with left <= right and top <= bottom.
inline RECT normalizeRect(const RECT& r)
{
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// True when `inner` lies wholly within `outer` (edges may touch).
inline bool containsRect(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The common part of two rectangles; the zero rectangle when they do not overlap.
inline RECT intersectRect(const RECT& a, const RECT& b)
{
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return isRectEmpty(r) ? RECT{} : r;
}

} // namespace zrplatform
