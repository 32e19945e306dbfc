#pragma once
// A printed document of rows of cells for one printer: header rows repeated at the top of every page, footer
// rows at the bottom, and body rows that run down the pages. Layout is in printer dots; body rows live in one
// tall strip where page p covers y from (p - 1) x H to p x H.
#include "zrimex/printengine/ZRPrintInfo.h"
#include "zrimex/printengine/ZRPrintRow.h"
#include "zrimex/printengine/ZRPrinter.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace printengine {

enum PrintRowTypeEnum : int {
    PRINT_ROW_BODY = 1,
    PRINT_ROW_HEADER = 2,
    PRINT_ROW_FOOTER = 3,
};

class ZRPrintout {
public:
    // The context stays the caller's; a null one throws.
    explicit ZRPrintout(zrplatform::DeviceContext* printerDC);
    ZRPrintout(const ZRPrintout&) = delete;
    ZRPrintout& operator=(const ZRPrintout&) = delete;
    virtual ~ZRPrintout();

    void addPrintRow(PrintRowTypeEnum type);
    // Ownership of the cell passes to the printout.
    void addPrintItem(ZRPrintPrimitive* cell);
    void addBorder(BorderSideEnum side, double widthMM);
    void addAllBorders(double widthMM);

    void setMargins(double left, double top, double right, double bottom);
    std::pair<double, double> getMinimumDeviceMarginsMM() const;
    zrplatform::SIZE mmsToLogicalUnits(double x, double y) const;

    // Lays every row out over the pages.
    void preapre(bool forPrinter);
    // The same layout a part at a time, so that a window stays responsive over a long printout: the header and
    // footer rows first, then up to `count` body rows a call; the call that lays out the last one counts the
    // pages and answers true, as does a call without a layout under way. A failure ends the layout under way.
    void startPreparing(bool forPrinter);
    bool prepareBodyRows(size_t count);
    bool isPrepared() const { return prepared; }
    // Whether every row that reaches a page is laid out: the pages of a prepared printout, and during a layout
    // the pages above the one it has reached.
    bool isPageLaidOut(int page) const;
    int getTotalPagesCount() const { return totalPages; }
    int getCurrentPage() const { return currentPage; }
    void setCurrentPage(int page);
    int getCurrentPreviewScale() const { return previewScale; }
    void setCurrentPreviewScale(int percent) { previewScale = percent; }

    ZRPrintInfo getPrintInfo(int page, bool forPrinter) const;
    // The body area of a page in page-strip coordinates.
    zrplatform::RECT getPrintableRect(int page, bool forPrinter) const;
    // The page on which a rectangle that ends (exclusive) at rect.top lies; false without a printer.
    bool getFirstPageFromRect(const zrplatform::RECT& rect, int& page) const;

    // Prints every page on the printer; a device that refuses a step throws.
    void print();
    // Sets up a window's context so that the page shows at 90 % of its size times the zoom.
    void preparePreviewDC(zrplatform::DeviceContext& dc) const;
    void preview(zrplatform::DeviceContext& dc);

protected:
    ZRPrintPrimitive* getActivePrimitive() const;
    bool isEmpty() const;
    ZRPrintInfo preparePrintInfo(int page, bool forPrinter) const;
    void doPrint(zrplatform::DeviceContext& dc, ZRPrintInfo& info);

private:
    std::vector<ZRPrintRow>* rowsOf(PrintRowTypeEnum type);
    const std::vector<ZRPrintRow>* rowsOf(PrintRowTypeEnum type) const;
    ZRPrinter& checkedPrinter(const wchar_t* message) const;
    int pageHeight() const;
    static int heightOf(const std::vector<ZRPrintRow>& rows);
    static int pageEndingAt(int bottom, int pageHeight);
    void finishPreparing();
    // The body rows that can reach a page: a page draws only those.
    std::pair<size_t, size_t> bodyRowsOfPage(int page) const;

    // A layout under way.
    struct Pagination {
        bool forPrinter = false;
        int pageHeight = 0;
        zrplatform::RECT cur{};
        zrplatform::RECT last{};
        size_t nextRow = 0;
    };

    std::vector<ZRPrintRow> bodyRows;
    std::vector<ZRPrintRow> headerRows;
    std::vector<ZRPrintRow> footerRows;
    std::unique_ptr<ZRPrinter> printer;
    int currentPage = 1;
    int totalPages = 0;
    int previewScale = 100;
    PrintRowTypeEnum currentRowType = PRINT_ROW_BODY;
    bool prepared = false;
    std::optional<Pagination> pagination;
    // The first body row that reaches each page, from page 1 on, as the last layout found them.
    std::vector<size_t> firstRowOfPage;
};

} // namespace printengine
