/*
 * The cell is laid out with placeholder digits and gets its real number only when a page is drawn.
 * So prepare must run before print, which swaps the text inside the finished layout.
 */
#include "zrimex/printengine/ZRPageNumberPrintPrimitive.h"

#include "platform/Format.h"
#include "zrimex/printengine/ZRPrintout.h"

namespace printengine {

using namespace zrplatform;

ZRPageNumberPrintPrimitive::ZRPageNumberPrintPrimitive(PageNumberStyleEnum pageStyle, AlignEnum alignment,
                                                       double colResizeRatio)
    : ZRTextPrintPrimitive(std::wstring(), alignment, colResizeRatio), style(pageStyle)
{
}

ZRPageNumberPrintPrimitive::ZRPageNumberPrintPrimitive(const LOGFONTW& logFont, PageNumberStyleEnum pageStyle,
                                                       AlignEnum alignment, double colResizeRatio)
    : ZRTextPrintPrimitive(std::wstring(), logFont, alignment, colResizeRatio), style(pageStyle)
{
}

RECT ZRPageNumberPrintPrimitive::prepare(DeviceContext& dc, const RECT& cellRect, bool forPrinter)
{
    // The page is not known at layout time, so three digits a number reserve the space.
    text = style == PAGE_NUMBER_ONLY ? L"999" : style == PAGE_NUMBER_OF_TOTAL ? L"999/999" : L"";
    return ZRTextPrintPrimitive::prepare(dc, cellRect, forPrinter);
}

void ZRPageNumberPrintPrimitive::print(DeviceContext& dc, const ZRPrintInfo& info, const RECT& rowRect)
{
    const int pages = printout ? printout->getTotalPagesCount() : 0;
    // Page 3 of 12 gives "3" or "3/12"; without a printout the total is 0.
    const std::wstring number =
        style == PAGE_NUMBER_ONLY ? formatString(L"%d", info.page) : formatString(L"%d/%d", info.page, pages);
    // Only the first fragment changes, and its place stays as laid out; without fragments there is
    // nothing to fill.
    if (!fragments.empty())
        fragments.front().text = number;
    ZRTextPrintPrimitive::print(dc, info, rowRect);
}

} // namespace printengine
