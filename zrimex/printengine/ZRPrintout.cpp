/*
 * Collects rows of cells, lays them out over pages and draws those pages to the printer or a
 * preview. Cells join the newest row of the current type. Layout places headers and footers first,
 * since their heights shrink the area that body rows are broken against. Body rows follow in
 * batches, each row starting where the last one ended, while an index of the first row per page
 * grows alongside. Printing takes its page count from a finished layout, and both outputs use that
 * index to pick the rows of a page.
 */
#include "zrimex/printengine/ZRPrintout.h"

#include "platform/Format.h"
#include "platform/MulDiv.h"
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/ZRIMEXLog.h"

namespace printengine {

using namespace zrplatform;

ZRPrintout::ZRPrintout(DeviceContext* printerDC) : printer(std::make_unique<ZRPrinter>(printerDC)) {}

// Rows go before the printer, as their cells may still refer to it.
ZRPrintout::~ZRPrintout()
{
    footerRows.clear();
    headerRows.clear();
    bodyRows.clear();
    printer.reset();
}

std::vector<ZRPrintRow>* ZRPrintout::rowsOf(PrintRowTypeEnum type)
{
    return const_cast<std::vector<ZRPrintRow>*>(std::as_const(*this).rowsOf(type));
}

const std::vector<ZRPrintRow>* ZRPrintout::rowsOf(PrintRowTypeEnum type) const
{
    switch (type) {
    case PRINT_ROW_BODY:
        return &bodyRows;
    case PRINT_ROW_HEADER:
        return &headerRows;
    case PRINT_ROW_FOOTER:
        return &footerRows;
    }
    return nullptr;
}

void ZRPrintout::addPrintRow(PrintRowTypeEnum type)
{
    // Set even when no list matches the type, in which case cells added later are discarded and no
    // cell is active.
    currentRowType = type;
    if (auto* rows = rowsOf(type))
        rows->emplace_back();
}

void ZRPrintout::addPrintItem(ZRPrintPrimitive* cell)
{
    // Owned from the first line, so the cell is freed if its type has no list or no row exists to
    // take it.
    std::unique_ptr<ZRPrintPrimitive> owned(cell);
    auto* rows = rowsOf(currentRowType);
    if (!rows)
        return;
    if (rows->empty()) {
        switch (currentRowType) {
        case PRINT_ROW_HEADER:
            throw ZRPrintException(L"Header row does not exist.");
        case PRINT_ROW_FOOTER:
            throw ZRPrintException(L"Footer row does not exist.");
        default:
            throw ZRPrintException(L"No print row defined so far. Cannot add print item to the printout.");
        }
    }
    // The cell needs this link before layout, as a text cell asks the printout for the page bodies
    // it breaks its text across.
    owned->setPrintout(this);
    rows->back().addPrintItem(owned.release());
}

ZRPrintPrimitive* ZRPrintout::getActivePrimitive() const
{
    const auto* rows = rowsOf(currentRowType);
    return rows && !rows->empty() ? rows->back().getActivePrimitive() : nullptr;
}

void ZRPrintout::addBorder(BorderSideEnum side, double widthMM)
{
    // The border goes to the cell added last to the newest row of the current type, so the call
    // must come before another cell or row is added.
    ZRPrintPrimitive* cell = getActivePrimitive();
    if (!cell)
        throw ZRPrintException(L"Critical problem - trying to add border to not existing item.");
    cell->addBorder(PrimitiveBorderStruct{widthMM, side, 0});
}

void ZRPrintout::addAllBorders(double widthMM)
{
    ZRPrintPrimitive* cell = getActivePrimitive();
    if (!cell)
        throw ZRPrintException(L"Critical problem - trying to add border to not existing item.");
    cell->addAllBorders(widthMM);
}

ZRPrinter& ZRPrintout::checkedPrinter(const wchar_t* message) const
{
    if (!printer)
        throw ZRPrintException(message);
    return *printer;
}

void ZRPrintout::setMargins(double left, double top, double right, double bottom)
{
    checkedPrinter(L"Printer is not initialized.").setMargins(left, top, right, bottom);
}

std::pair<double, double> ZRPrintout::getMinimumDeviceMarginsMM() const
{
    return checkedPrinter(L"Printer is not initialized.").getMinimumDeviceMarginsMM();
}

SIZE ZRPrintout::mmsToLogicalUnits(double x, double y) const
{
    return checkedPrinter(L"Printer context is missing.").mmsToLogicalUnits(x, y);
}

// The lower bound is applied last: with 5 pages, 9 becomes 5 and 0 becomes 1, and while the page
// count is 0 every request gives 1.
void ZRPrintout::setCurrentPage(int page) { currentPage = std::max(1, std::min(page, totalPages)); }

bool ZRPrintout::isEmpty() const
{
    for (const auto* rows : {&bodyRows, &headerRows, &footerRows})
        for (const ZRPrintRow& row : *rows)
            if (!row.isEmpty())
                return false;
    return true;
}

int ZRPrintout::pageHeight() const { return printer ? printer->getPageSizeInLogicalUnits().cy : 0; }

int ZRPrintout::heightOf(const std::vector<ZRPrintRow>& rows)
{
    int height = 0;
    for (const ZRPrintRow& row : rows)
        height += rectHeight(row.getRect());
    return height;
}

// Bottoms are exclusive: a row that ends at 2 x H ends on page 2.
int ZRPrintout::pageEndingAt(int bottom, int pageHeight)
{
    return bottom / pageHeight + (bottom % pageHeight != 0 ? 1 : 0);
}

// pageRect and origin are placed in the strip, but bodyRect stays relative to its own page until
// getPrintableRect shifts it. The body shrinks by the measured row heights, so it is final only
// once the header and footer rows are laid out.
ZRPrintInfo ZRPrintout::preparePrintInfo(int page, bool forPrinter) const
{
    ZRPrintInfo info;
    const auto smallest = printer->getMinimumDeviceMarginsMM();
    const SIZE offset = printer->mmsToLogicalUnits(smallest.first, smallest.second);
    info.deviceOffset = POINT{offset.cx, offset.cy};
    const SIZE size = printer->getPageSizeInLogicalUnits();
    info.origin = POINT{0, (page - 1) * size.cy};
    info.pageRect = RECT{0, (page - 1) * size.cy, size.cx, (page - 1) * size.cy + size.cy};
    info.bodyRect = printer->getPrintableRectInLogicalUnits();
    info.bodyRect.top += heightOf(headerRows);
    info.bodyRect.bottom -= heightOf(footerRows);
    info.forPrinter = forPrinter;
    info.page = page;
    return info;
}

bool ZRPrintout::isPageLaidOut(int page) const
{
    // The last page reached may still take more rows, so it is left out: with entries for 3 pages,
    // pages 1 and 2 are done.
    if (pagination)
        return page >= 1 && static_cast<size_t>(page) < firstRowOfPage.size();
    return prepared && page >= 1 && page <= totalPages;
}

ZRPrintInfo ZRPrintout::getPrintInfo(int page, bool forPrinter) const
{
    if (page < 1)
        throw ZRPrintException(L"Critical error during printout generation. Please contact technical support.");
    // totalPages is counted only at the end of a layout, so a page beyond it is still accepted
    // once its rows are placed.
    if (page > totalPages && !isPageLaidOut(page))
        throw ZRPrintException(formatString(
            L"Critial error: page %d is out of range (%d-%d). Please contact technical support.", page, 1,
            totalPages));
    return preparePrintInfo(page, forPrinter);
}

// The page is not checked against the count because layout asks for pages that no row has reached
// yet. With H = 7000 and a body from 200 to 6800, page 3 gives 14200 to 20800.
RECT ZRPrintout::getPrintableRect(int page, bool forPrinter) const
{
    checkedPrinter(L"Printer is not initalized.");
    RECT body = preparePrintInfo(page, forPrinter).bodyRect;
    offsetRect(body, 0, (page - 1) * pageHeight());
    return body;
}

bool ZRPrintout::getFirstPageFromRect(const RECT& rect, int& page) const
{
    const int height = pageHeight();
    if (height <= 0) {
        page = -1;
        return false;
    }
    // The top is treated as an exclusive end: with H = 7000, a top of 7000 gives page 1 and a top
    // of 0 gives page 0. The text layout then steps forward to the first body that ends below the
    // top.
    page = pageEndingAt(rect.top, height);
    return true;
}

void ZRPrintout::preapre(bool forPrinter)
{
    startPreparing(forPrinter);
    prepareBodyRows(bodyRows.size());
}

void ZRPrintout::startPreparing(bool forPrinter)
{
    pagination.reset();
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE, "{ZRPrintout::prepare} Starting printout");
    ZRPrinter& device = checkedPrinter(L"Printer is not initialized.");
    // Every later step divides by the page size.
    const SIZE page = device.getPageSizeInLogicalUnits();
    if (page.cy <= 0)
        throw ZRPrintException(L"Page height is invalid.");
    if (page.cx <= 0)
        throw ZRPrintException(L"Page width is invalid.");

    DeviceContext& dc = device.getContext();
    dc.setMapMode(MM_ANISOTROPIC);
    RECT P = device.getPrintableRectInLogicalUnits();
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE,
                    "{ZRPrintout::prepare} pageRect (before header/footer) = (%d, %d, %d, %d) (width=%d, height=%d)",
                    P.left, P.top, P.right, P.bottom, rectWidth(P), rectHeight(P));

    // Header and footer rows stack from the top of the printable area; drawing moves the footers to the bottom.
    for (auto* rows : {&headerRows, &footerRows}) {
        RECT cur = P;
        int total = 0;
        for (ZRPrintRow& row : *rows) {
            row.prepare(dc, cur, forPrinter);
            const int h = rectHeight(row.getRect());
            cur.top += h;
            total += h;
        }
        if (rows == &headerRows)
            P.top += total;
        else
            P.bottom -= total;
    }
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE,
                    "{ZRPrintout::prepare} pageRect (after header/footer) = (%d, %d, %d, %d) (width=%d, height=%d))",
                    P.left, P.top, P.right, P.bottom, rectWidth(P), rectHeight(P));
    firstRowOfPage.clear();
    // An empty last rectangle means that no body row has taken room yet; finishPreparing relies on
    // it.
    pagination = Pagination{forPrinter, page.cy, P, RECT{}, 0};
}

bool ZRPrintout::prepareBodyRows(size_t count)
{
    if (!pagination)
        return true;
    Pagination& state = *pagination;
    DeviceContext& dc = checkedPrinter(L"Printer is not initialized.").getContext();
    try {
        for (const size_t end = std::min(bodyRows.size(), state.nextRow + count); state.nextRow < end;) {
            const size_t index = state.nextRow++;
            const RECT taken = bodyRows[index].prepare(dc, state.cur, state.forPrinter);
            // A row without cells takes no room and leaves the next row where it would have started.
            if (isRectEmpty(taken))
                continue;
            state.last = taken;
            zrimex::imexLog(zrimex::LOG_PRINT_ENGINE,
                            "{ZRPrintout::prepare} Last row rect = (%d, %d, %d, %d) (width=%d, height=%d)",
                            taken.left, taken.top, taken.right, taken.bottom, rectWidth(taken), rectHeight(taken));
            const int p = pageEndingAt(taken.bottom, state.pageHeight);
            // Pages up to the one this row ends on that have no entry yet get this row as their
            // first. If row 4 ends on page 4 and only pages 1 and 2 have entries, pages 3 and 4
            // both point to row 4.
            while (static_cast<int>(firstRowOfPage.size()) < p)
                firstRowOfPage.push_back(index);
            state.cur = getPrintableRect(p, state.forPrinter);
            // A row that reaches the bottom of the body sends the next one to the following page.
            // With H = 7000 and a body from 200 to 6800, a row ending at 13500 leaves 13500 to
            // 13800 on page 2, while one ending at 13800 moves the next to 14200.
            if (state.cur.bottom <= taken.bottom)
                state.cur = getPrintableRect(p + 1, state.forPrinter);
            else
                state.cur.top = taken.bottom;
        }
        if (state.nextRow < bodyRows.size())
            return false;
        // Empties pagination, so state must not be used after this call.
        finishPreparing();
    } catch (...) {
        pagination.reset();
        throw;
    }
    return true;
}

void ZRPrintout::finishPreparing()
{
    const RECT last = pagination->last;
    const int H = pagination->pageHeight;
    pagination.reset();
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE, "{ZRPrintout::prepare} Calculating number of pages");
    // Body rows decide the count if one of them took room: a last bottom of 20500 with H = 7000
    // makes 3 pages. Header or footer rows on their own make one page.
    if (!isRectEmpty(last))
        totalPages = pageEndingAt(last.bottom, H);
    else if (!headerRows.empty() || !footerRows.empty())
        totalPages = 1;
    if (totalPages == 0)
        currentPage = 0;
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE, "{ZRPrintout::prepare} Number of pages = %d", totalPages);
    if (isEmpty())
        throw ZRPrintException(L"There is nothing to print/preview.");
    prepared = true;
}

std::pair<size_t, size_t> ZRPrintout::bodyRowsOfPage(int page) const
{
    if (page < 1 || static_cast<size_t>(page) > firstRowOfPage.size())
        return {0, bodyRows.size()};
    const int pageEnd = page * pageHeight();
    // During a layout the rows after those laid out have no place yet.
    const size_t laidOut = pagination ? pagination->nextRow : bodyRows.size();
    size_t end = firstRowOfPage[static_cast<size_t>(page - 1)];
    while (end < laidOut) {
        const RECT rect = bodyRows[end].getRect();
        // Rows run downwards, so the first one that starts at or past the page's end closes the
        // range; one that starts above it and runs over still belongs. Rows without room are
        // passed over, as an empty rectangle says nothing about position.
        if (!isRectEmpty(rect) && rect.top >= pageEnd)
            break;
        ++end;
    }
    return {firstRowOfPage[static_cast<size_t>(page - 1)], end};
}

void ZRPrintout::doPrint(DeviceContext& dc, ZRPrintInfo& info)
{
    // The flags mark rows that repeat on every page: text cells then skip the test that drops
    // fragments outside the page's body.
    info.isHeader = true;
    for (ZRPrintRow& row : headerRows)
        row.print(dc, info);
    info.isHeader = false;
    info.isFooter = true;
    for (ZRPrintRow& row : footerRows)
        row.print(dc, info);
    info.isFooter = false;
    // Rows of other pages would fall outside this page and be clipped.
    const auto [first, end] = bodyRowsOfPage(info.page);
    for (size_t row = first; row < end; ++row)
        bodyRows[row].print(dc, info);
}

// Draws what the last layout placed and does no layout itself; with a page count of 0 the job is
// opened and closed without a page.
void ZRPrintout::print()
{
    ZRPrinter& device = checkedPrinter(L"Printer is not initialized.");
    DeviceContext& dc = device.getContext();
    if (!dc.startDoc(L"Fernwick printout"))
        throw ZRPrintException(L"The print job could not be started.");
    for (int page = 1; page <= totalPages; ++page) {
        ZRPrintInfo info = preparePrintInfo(page, true);
        if (!dc.startPage()) {
            dc.endDoc();
            throw ZRPrintException(formatString(L"Printing page %d failed.", page));
        }
        doPrint(dc, info);
        if (!dc.endPage()) {
            dc.endDoc();
            throw ZRPrintException(formatString(L"Printing page %d failed.", page));
        }
    }
    if (!dc.endDoc())
        throw ZRPrintException(L"The print job could not be finished.");
}

void ZRPrintout::preparePreviewDC(DeviceContext& dc) const
{
    ZRPrinter& device = checkedPrinter(L"Printer is not initialized.");
    dc.setMapMode(MM_ANISOTROPIC);
    const SIZE P = device.getPageSizeInLogicalUnits();
    if (P.cy <= 0)
        throw ZRPrintException(L"Page height is invalid.");
    const int w = device.getPageWidthMM();
    const int h = device.getPageHeightMM();
    const int pxW = mulDiv(w * 10, dc.getDeviceCaps(LOGPIXELSX), 254);
    const int pxH = mulDiv(h * 10, dc.getDeviceCaps(LOGPIXELSY), 254);
    // The two extents form the scale from printer dots to pixels. A 297 mm page at 96 dpi is 1123
    // pixels high; with 7016 printer dots this gives (1123 - 112) x 1123 / 7016 = 162, so the page
    // shows 7016 x 162 / 1123 = 1012 pixels high, about 90 %. The width follows from the height to
    // keep one factor on both axes.
    int vpH = mulDiv(pxH - pxH / 10, pxH, P.cy);
    int vpW = mulDiv(pxW, vpH, pxH);
    vpH = mulDiv(vpH, previewScale, 100);
    vpW = mulDiv(vpW, previewScale, 100);
    dc.setWindowExt(SIZE{pxW, pxH});
    dc.setViewportExt(SIZE{vpW, vpH});
}

void ZRPrintout::preview(DeviceContext& dc)
{
    const SIZE size = checkedPrinter(L"Printer is not initialized.").getPageSizeInLogicalUnits();
    // With forPrinter false, text cells shrink their font where the text would outgrow its
    // laid-out rectangle.
    ZRPrintInfo info = preparePrintInfo(currentPage, false);
    const RECT page{0, 0, size.cx, size.cy};
    if (dc.intersectClipRect(page)) {
        dc.fillRect(page, rgb(255, 255, 255));
        doPrint(dc, info);
    }
}

} // namespace printengine
