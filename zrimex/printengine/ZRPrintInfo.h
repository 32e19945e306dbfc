#pragma once
#include "platform/Geometry.h"

namespace printengine {

// What a cell needs to draw itself on one page. Body cells live in one tall strip of pages; origin and
// pageRect place the page being drawn in that strip, bodyRect is its body area in page coordinates.
struct ZRPrintInfo {
    zrplatform::POINT origin{};
    zrplatform::RECT pageRect{};
    zrplatform::RECT bodyRect{};
    bool isHeader = false;
    bool isFooter = false;
    bool forPrinter = false;
    // The printer's unprintable left and top border: its drawing origin is the corner of the printable area.
    zrplatform::POINT deviceOffset{};
    int page = 0;
};

} // namespace printengine
