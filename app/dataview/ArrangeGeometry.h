#pragma once
// Where the arrange commands put the selected fields: pure geometry over their rectangles, the first
// rectangle being the reference field.
#include "platform/Geometry.h"

#include <cstddef>
#include <vector>

namespace dataview {

class ArrangeGeometry {
public:
    enum KindEnum {
        ALIGN_LEFT = 0,
        ALIGN_TOP = 1,
        ALIGN_RIGHT = 2,
        ALIGN_BOTTOM = 3,
        CENTER_HORIZONTALLY = 4,
        CENTER_VERTICALLY = 5,
        EVEN_VERTICAL_SPACING = 6,
        EVEN_HORIZONTAL_SPACING = 7,
        EVEN_WIDTHS = 8,
        EVEN_HEIGHTS = 9
    };

    // One field's step: which rectangle of the selection, by how much, and with which drag mode (1 move,
    // 8 right edge, 16 bottom edge).
    struct Move {
        std::size_t index = 0;
        zrplatform::POINT displacement{};
        int mode = 1;
    };

    // The steps in the order they are applied; none with fewer than two rectangles or an unknown kind.
    // The spacing kinds walk the fields by top (6) or right edge (7), equal keys in selection order.
    static std::vector<Move> computeMoves(int kind, const std::vector<zrplatform::RECT>& selection);
};

} // namespace dataview
