#pragma once
// One row of a printout: cells laid side by side; the row owns them.
#include "zrimex/printengine/ZRPrintPrimitive.h"

#include <memory>
#include <vector>

namespace printengine {

class ZRPrintRow {
public:
    ZRPrintRow() = default;
    ZRPrintRow(ZRPrintRow&&) = default;
    ZRPrintRow& operator=(ZRPrintRow&&) = default;

    void addPrintItem(ZRPrintPrimitive* cell) { m_Cells.emplace_back(cell); }
    ZRPrintPrimitive* getActivePrimitive() const { return m_Cells.empty() ? nullptr : m_Cells.back().get(); }
    bool isEmpty() const { return m_Cells.empty(); }
    // The union of the cells' rectangles; cells not laid out yet add nothing.
    zrplatform::RECT getRect() const;
    // Lays the cells out across rect (see the column rule) and returns the area they took.
    zrplatform::RECT prepare(zrplatform::DeviceContext& dc, const zrplatform::RECT& rect, bool forPrinter);
    void print(zrplatform::DeviceContext& dc, const ZRPrintInfo& info);

private:
    std::vector<int> columnWidths(int width) const;

    std::vector<std::unique_ptr<ZRPrintPrimitive>> m_Cells;
};

} // namespace printengine
