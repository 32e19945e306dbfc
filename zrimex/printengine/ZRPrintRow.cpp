#include "zrimex/printengine/ZRPrintRow.h"

#include "zrimex/ZRIMEXLog.h"

namespace printengine {

using namespace zrplatform;

RECT ZRPrintRow::getRect() const
{
    RECT total{};
    for (const auto& cell : m_Cells)
        total = unionRect(total, cell->getPrimitiveRect());
    return total;
}

// Equal widths when a cell gives no share (0 or less) or more than the whole row, or when the shares add up
// to more than the row; otherwise the shares are scaled to fill the whole width.
std::vector<int> ZRPrintRow::columnWidths(int width) const
{
    const int n = static_cast<int>(m_Cells.size());
    double sum = 0.0;
    bool equal = false;
    for (const auto& cell : m_Cells) {
        const double ratio = cell->getColResizeRatio();
        if (ratio <= 0.0 || ratio > 1.0) {
            equal = true;
            break;
        }
        sum += ratio;
    }
    if (sum > 1.0)
        equal = true;
    std::vector<int> widths;
    for (const auto& cell : m_Cells)
        widths.push_back(equal ? width / n : static_cast<int>(width * cell->getColResizeRatio() / sum));
    return widths;
}

RECT ZRPrintRow::prepare(DeviceContext& dc, const RECT& rect, bool forPrinter)
{
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE,
                    "{ZRPrintRow::prepare} Original rect for current row = (%d, %d, %d, %d) (width=%d height=%d)",
                    rect.left, rect.top, rect.right, rect.bottom, rectWidth(rect), rectHeight(rect));
    RECT total{};
    if (!m_Cells.empty()) {
        const std::vector<int> widths = columnWidths(rectWidth(rect));
        int x = rect.left;
        for (size_t i = 0; i < m_Cells.size(); ++i) {
            // The last cell takes the rounding remainder.
            const int right = i + 1 == m_Cells.size() ? rect.right : x + widths[i];
            const RECT cellRect{x, rect.top, right, rect.bottom};
            total = unionRect(total, m_Cells[i]->prepare(dc, cellRect, forPrinter));
            x = right;
        }
    }
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE,
                    "{ZRPrintRow::prepare} Total rect for row = (l=%d, t=%d, r=%d, b=%d) (width=%d height=%d)",
                    total.left, total.top, total.right, total.bottom, rectWidth(total), rectHeight(total));
    return total;
}

void ZRPrintRow::print(DeviceContext& dc, const ZRPrintInfo& info)
{
    const RECT rowRect = getRect();
    for (const auto& cell : m_Cells)
        cell->print(dc, info, rowRect);
}

} // namespace printengine
