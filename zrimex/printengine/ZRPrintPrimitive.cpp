/*
 * Keeps a cell's borders and draws them as lines on the page. Widths are given in millimetres, so
 * prepareBorders must run before printBorders to work out the pen widths.
 */
#include "zrimex/printengine/ZRPrintPrimitive.h"

#include "zrimex/printengine/ZRDrawObjectSelector.h"
#include "zrimex/printengine/ZRPrintout.h"

#include <algorithm>

namespace printengine {

using namespace zrplatform;

void PrimitiveBorders::add(const PrimitiveBorderStruct& border)
{
    // Refusing unknown and repeated sides keeps the count at four or less, so the shift below
    // stays inside the array.
    if (border.side < BORDER_LEFT || border.side > BORDER_BOTTOM || find(border.side))
        return;
    PrimitiveBorderStruct* place = begin();
    while (place != end() && place->side < border.side)
        ++place;
    // Copies from the back because the ranges overlap. With left and bottom present, top moves
    // bottom from slot 1 to 2 and takes slot 1.
    std::copy_backward(place, end(), end() + 1);
    *place = border;
    ++m_Count;
}

const PrimitiveBorderStruct* PrimitiveBorders::find(BorderSideEnum side) const
{
    for (const PrimitiveBorderStruct& border : *this)
        if (border.side == side)
            return &border;
    return nullptr;
}

ZRPrintPrimitive::ZRPrintPrimitive(double ratio) : colResizeRatio(ratio) {}

ZRPrintPrimitive::ZRPrintPrimitive(const ZRPrintPrimitive& other)
    : colResizeRatio(other.colResizeRatio), primitiveRect(other.primitiveRect)
{
}

ZRPrintPrimitive::~ZRPrintPrimitive() = default;

void ZRPrintPrimitive::addBorder(const PrimitiveBorderStruct& border) { borders.add(border); }

void ZRPrintPrimitive::addAllBorders(double widthMM)
{
    // Needed because a side keeps its first border, so old widths would otherwise survive.
    borders.clear();
    for (BorderSideEnum side : {BORDER_LEFT, BORDER_TOP, BORDER_RIGHT, BORDER_BOTTOM})
        addBorder(PrimitiveBorderStruct{widthMM, side, 0});
}

void ZRPrintPrimitive::prepareBorders(DeviceContext*)
{
    for (PrimitiveBorderStruct& border : borders)
        border.penWidth = printout ? printout->mmsToLogicalUnits(0.0, border.widthMM).cy : 0;
}

void ZRPrintPrimitive::offset(const ZRPrintInfo& info, RECT& rect) const
{
    // A body cell at strip height 2500 with origin 2000 lands at 500. A footer moves down by the
    // body height, and a header stays where it was laid out.
    if (info.isFooter)
        offsetRect(rect, 0, info.bodyRect.bottom - info.bodyRect.top);
    else if (!info.isHeader)
        offsetRect(rect, -info.origin.x, -info.origin.y);
    if (info.forPrinter)
        offsetRect(rect, -info.deviceOffset.x, -info.deviceOffset.y);
}

void ZRPrintPrimitive::printBorders(DeviceContext* dc, const RECT& rect, const ZRPrintInfo& info)
{
    RECT r = rect;
    // Height comes from the given rectangle, width from the cell itself, so cells of unequal
    // height can share one border height.
    r.left = primitiveRect.left;
    r.right = primitiveRect.right;
    offset(info, r);
    for (const PrimitiveBorderStruct& border : borders) {
        POINT from;
        POINT to;
        switch (border.side) {
        case BORDER_LEFT:
            from = {r.left, r.top};
            to = {r.left, r.bottom};
            break;
        case BORDER_TOP:
            from = {r.left, r.top};
            to = {r.right, r.top};
            break;
        case BORDER_RIGHT:
            from = {r.right, r.top};
            to = {r.right, r.bottom};
            break;
        case BORDER_BOTTOM:
            from = {r.left, r.bottom};
            to = {r.right, r.bottom};
            break;
        default:
            continue;
        }
        // Declared before the selector, so the pen outlives it and is deselected before it is
        // destroyed.
        const GdiPen pen{border.penWidth, rgb(0, 0, 0)};
        ZRDrawObjectSelector selected(dc, &pen);
        dc->drawLine(from, to);
    }
}

} // namespace printengine
