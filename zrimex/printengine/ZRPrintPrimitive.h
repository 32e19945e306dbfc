#pragma once
// The base of every cell of a printout row: its share of the row width, the rectangle it took at the last
// layout (page-strip coordinates), the printout it belongs to and its borders.
#include "platform/DeviceContext.h"
#include "zrimex/printengine/ZRPrintInfo.h"

#include <array>
#include <cstddef>

namespace printengine {

class ZRPrintout;

enum BorderSideEnum : int {
    BORDER_LEFT = 1,
    BORDER_TOP = 2,
    BORDER_RIGHT = 3,
    BORDER_BOTTOM = 4,
};

struct PrimitiveBorderStruct {
    double widthMM = 0.0;
    BorderSideEnum side = BORDER_LEFT;
    // Printer dots, worked out by prepareBorders.
    int penWidth = 0;
};

// The borders of a cell, at most one a side, in side order. Kept inside the cell: a long printout holds hundreds
// of thousands of cells, and a node a border made the print job's memory grow by more than the cells themselves.
class PrimitiveBorders {
public:
    // A side keeps the border it got first; a side outside the four is never drawn and so not kept.
    void add(const PrimitiveBorderStruct& border);
    void clear() { m_Count = 0; }
    size_t size() const { return m_Count; }
    // Null when the side has no border.
    const PrimitiveBorderStruct* find(BorderSideEnum side) const;
    PrimitiveBorderStruct* begin() { return m_Borders.data(); }
    PrimitiveBorderStruct* end() { return m_Borders.data() + m_Count; }
    const PrimitiveBorderStruct* begin() const { return m_Borders.data(); }
    const PrimitiveBorderStruct* end() const { return m_Borders.data() + m_Count; }

private:
    std::array<PrimitiveBorderStruct, 4> m_Borders{};
    size_t m_Count = 0;
};

class ZRPrintPrimitive {
public:
    explicit ZRPrintPrimitive(double colResizeRatio = 0.0);
    // The copy takes ratio and rectangle, and starts without borders and printout.
    ZRPrintPrimitive(const ZRPrintPrimitive& other);
    ZRPrintPrimitive& operator=(const ZRPrintPrimitive&) = delete;
    virtual ~ZRPrintPrimitive();

    virtual void print(zrplatform::DeviceContext& dc, const ZRPrintInfo& info, const zrplatform::RECT& rowRect) = 0;
    virtual zrplatform::RECT prepare(zrplatform::DeviceContext& dc, const zrplatform::RECT& cellRect,
                                     bool forPrinter) = 0;
    virtual void printBorders(zrplatform::DeviceContext* dc, const zrplatform::RECT& rect, const ZRPrintInfo& info);
    virtual void prepareBorders(zrplatform::DeviceContext* dc);

    void setPrintout(ZRPrintout* owner) { printout = owner; }
    zrplatform::RECT getPrimitiveRect() const { return primitiveRect; }
    double getColResizeRatio() const { return colResizeRatio; }
    void setColResizeRatio(double ratio) { colResizeRatio = ratio; }
    // A side keeps the border it got first.
    void addBorder(const PrimitiveBorderStruct& border);
    void addAllBorders(double widthMM);
    const PrimitiveBorders& getBorders() const { return borders; }

protected:
    // From layout coordinates to the coordinates of the page being drawn.
    void offset(const ZRPrintInfo& info, zrplatform::RECT& rect) const;

    double colResizeRatio;
    zrplatform::RECT primitiveRect{-1, -1, -1, -1};
    ZRPrintout* printout = nullptr;
    PrimitiveBorders borders;
};

} // namespace printengine
