#include "zrimex/printengine/ZRTextPrintPrimitive.h"

#include "platform/MulDiv.h"
#include "zrimex/printengine/ZRDrawObjectSelector.h"
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrintout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cwctype>
#include <utility>

namespace printengine {

using namespace zrplatform;

namespace {

const SharedFont& defaultFont()
{
    static const SharedFont shared = [] {
        LOGFONTW font;
        font.lfHeight = -16;
        font.lfCharSet = 1;
        font.lfOutPrecision = 2;
        const std::u16string_view face = u"Arial";
        std::copy(face.begin(), face.end(), font.lfFaceName);
        return std::make_shared<const LOGFONTW>(font);
    }();
    return shared;
}

bool isLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

} // namespace

struct ZRTextPrintPrimitive::LineMetrics {
    int tab = 1;
    int aveCharWidth = 1;
    std::array<int, 256> widths{};
};

ZRTextPrintPrimitive::ZRTextPrintPrimitive(std::wstring cellText, AlignEnum alignment, double colResizeRatio)
    : ZRTextPrintPrimitive(std::move(cellText), defaultFont(), alignment, colResizeRatio)
{
}

ZRTextPrintPrimitive::ZRTextPrintPrimitive(std::wstring cellText, const LOGFONTW& logFont, AlignEnum alignment,
                                           double colResizeRatio)
    : ZRTextPrintPrimitive(std::move(cellText), std::make_shared<const LOGFONTW>(logFont), alignment, colResizeRatio)
{
}

ZRTextPrintPrimitive::ZRTextPrintPrimitive(std::wstring cellText, SharedFont sharedFont, AlignEnum alignment,
                                           double colResizeRatio)
    : ZRPrintPrimitive(colResizeRatio), text(std::move(cellText)), font(std::move(sharedFont)), align(alignment)
{
}

RECT ZRTextPrintPrimitive::prepare(DeviceContext& dc, const RECT& cellRect, bool forPrinter)
{
    if (dc.getMapMode() != MM_ANISOTROPIC)
        throw ZRPrintException(L"Incorrect mapping mode!");
    prepareBorders(&dc);

    LOGFONTW sized = *font;
    effectiveHeight = -mulDiv(std::abs(font->lfHeight), dc.getDeviceCaps(LOGPIXELSY), 72);
    sized.lfHeight = effectiveHeight;
    // Made where it is selected: a font kept in every cell would weigh on the memory of a long printout.
    GdiFont sizedFont;
    sizedFont.createFontIndirect(sized);
    ZRDrawObjectSelector selected(&dc, &sizedFont);

    innerMargin = dc.getTextExtent(L" ").cx;
    primitiveRect = paginateText(dc, text, cellRect, forPrinter, fragments, innerMargin);
    return primitiveRect;
}

// Fragments always lie inside one page's body. A cell that starts in the gap between two bodies begins at the
// top of the next one; a line that cannot fit even a whole body is put on a fresh page and cut at its bottom,
// so the layout always moves on.
RECT ZRTextPrintPrimitive::paginateText(DeviceContext& dc, const std::wstring& cellText, const RECT& cellRect,
                                        bool forPrinter, std::vector<TextRectStruct>& result, int margin)
{
    RECT total{};
    result.clear();
    static const std::wstring blank = L" ";
    const std::wstring& laidText = cellText.empty() ? blank : cellText;
    // The text is walked by position, not cut from the front page by page: a note of thousands of pages
    // would be moved once for every page.
    size_t done = 0;
    if (!printout)
        throw ZRPrintException(L"Critical error during printout preparation.");
    if (rectHeight(printout->getPrintableRect(1, forPrinter)) <= 0)
        throw ZRPrintException(L"The margins, headers and footers leave no room on the page.");

    RECT cur = cellRect;
    while (done < laidText.size()) {
        int page = 0;
        if (!printout->getFirstPageFromRect(cur, page))
            throw ZRPrintException(L"Critical error during printout preparation.");
        RECT body = printout->getPrintableRect(page, forPrinter);
        while (cur.top >= body.bottom)
            body = printout->getPrintableRect(++page, forPrinter);
        if (page > 1 && cur.top < body.top)
            cur.top = body.top;
        cur.bottom = body.bottom;
        const bool atBodyTop = cur.top == body.top;

        RECT laid = cur;
        inflateRect(laid, -margin, -margin);
        size_t used = 0;
        if (laidText.compare(done, std::wstring::npos, blank) == 0) {
            laid.bottom = laid.top + dc.getTextExtent(blank).cy;
            used = 1;
        } else {
            used = PrintInsideRect(&dc, laid, static_cast<unsigned>(done), static_cast<unsigned>(laidText.size()),
                                   laidText) -
                   done;
        }
        inflateRect(laid, margin, margin);
        const bool fits = laid.bottom <= body.bottom;

        if (!fits && !atBodyTop) {
            // Not even the first line fits under cur: start again at the top of the next body.
            const RECT next = printout->getPrintableRect(page + 1, forPrinter);
            if (done + used >= laidText.size()) {
                offsetRect(laid, cellRect.left - laid.left, next.top - laid.top);
                laid.bottom = std::min(laid.bottom, next.bottom);
                total = unionRect(total, laid);
                result.push_back(TextRectStruct{laid, laidText.substr(done)});
                done = laidText.size();
            } else {
                cur = RECT{cellRect.left, next.top, cellRect.right, next.bottom};
            }
            continue;
        }
        laid.bottom = std::min(laid.bottom, body.bottom);
        total = unionRect(total, laid);
        result.push_back(TextRectStruct{laid, laidText.substr(done, used)});
        done += used;
        if (done < laidText.size()) {
            const RECT next = printout->getPrintableRect(page + 1, forPrinter);
            cur = RECT{cellRect.left, next.top, cellRect.right, next.bottom};
        }
    }
    return total;
}

unsigned ZRTextPrintPrimitive::PrintInsideRect(DeviceContext* dc, RECT& rect, unsigned start, unsigned stop,
                                               const std::wstring& cellText)
{
    const auto len = static_cast<unsigned>(cellText.size());
    if (start >= len)
        return len;
    stop = std::min(stop, len);

    const TEXTMETRICW tm = dc->getTextMetrics();
    const int cy = std::max(1, tm.tmHeight + tm.tmExternalLeading);
    LineMetrics metrics;
    metrics.tab = std::max(1, tabStops * dc->getTabbedTextExtent(L"\t", 0).cx / 8 / 4);
    metrics.aveCharWidth = tm.tmAveCharWidth;
    dc->getCharWidths(0, static_cast<wchar_t>(metrics.widths.size() - 1), metrics.widths.data());

    // Only measured: during layout no page is open on the printer, so nothing would reach paper.
    int y = rect.top;
    const int width = rect.right - rect.left;
    unsigned index = start;
    // A line's end is found as the layout reaches it, not looked for ahead: a text without line breaks would
    // be scanned to its end for every page.
    const auto atLineEnd = [&](unsigned at) { return at >= stop || isLineBreak(cellText[at]); };
    do {
        if (atLineEnd(index)) {
            y += cy;
        } else {
            do {
                const unsigned wrap = measureLineEnd(*dc, cellText, metrics, index, stop, width);
                unsigned end = wrap;
                if (!atLineEnd(wrap)) {
                    unsigned back = wrap;
                    while (back > index && !std::iswspace(static_cast<wint_t>(cellText[back])))
                        --back;
                    if (back != index)
                        end = back;
                }
                // A column narrower than one character still takes one per line.
                end = std::max(end, index + 1);
                y += cy;
                index = end;
                while (!atLineEnd(index) && std::iswspace(static_cast<wint_t>(cellText[index])))
                    ++index;
            } while (!atLineEnd(index) && y + cy <= rect.bottom);
        }
        if (index < len && isLineBreak(cellText[index])) {
            while (index < len && cellText[index] == L'\r')
                ++index;
            if (index < len && cellText[index] == L'\n')
                ++index;
        }
    } while (index < stop && y + cy <= rect.bottom);
    rect.bottom = y;
    return index;
}

unsigned ZRTextPrintPrimitive::measureLineEnd(DeviceContext& dc, const std::wstring& cellText,
                                              const LineMetrics& metrics, unsigned index, unsigned end,
                                              int width) const
{
    int x = 0;
    unsigned estimate = index;
    while (estimate < end && !isLineBreak(cellText[estimate]) && x <= width) {
        const wchar_t c = cellText[estimate++];
        if (c == L'\t')
            x += metrics.tab - (x % metrics.tab);
        else if (static_cast<unsigned>(c) < metrics.widths.size())
            x += metrics.widths[static_cast<size_t>(c)];
        else
            x += metrics.aveCharWidth;
    }
    const auto extent = [&](unsigned stopAt) {
        return dc.getTabbedTextExtent(std::wstring_view(cellText).substr(index, stopAt - index), metrics.tab).cx;
    };
    int measured = extent(estimate);
    if (measured > width) {
        while (estimate > index && measured > width)
            measured = extent(--estimate);
    } else {
        while (estimate < end && !isLineBreak(cellText[estimate]) && extent(estimate + 1) <= width)
            ++estimate;
    }
    return estimate;
}

void ZRTextPrintPrimitive::print(DeviceContext& dc, const ZRPrintInfo& info, const RECT& rowRect)
{
    unsigned format = DT_WORDBREAK;
    if (align == dataengine::ALIGN_RIGHT)
        format |= DT_RIGHT;
    else if (align == dataengine::ALIGN_CENTER)
        format |= DT_CENTER;

    const bool bodyCell = !info.isHeader && !info.isFooter && printout;
    const RECT body = bodyCell ? printout->getPrintableRect(info.page, info.forPrinter) : RECT{};
    for (const TextRectStruct& fragment : fragments) {
        // Each fragment lies in one page's body: those of other pages would only be clipped, and a cell of
        // thousands of pages would lay all of them out again for every page.
        if (bodyCell && (fragment.rect.top < body.top || fragment.rect.top >= body.bottom))
            continue;
        RECT r = fragment.rect;
        inflateRect(r, -innerMargin, -innerMargin);
        offset(info, r);
        LOGFONTW drawn = *font;
        drawn.lfHeight = effectiveHeight;
        if (!info.forPrinter)
            adjustFont(fragment.text, r, drawn, dc);
        GdiFont drawnFont;
        if (drawnFont.createFontIndirect(drawn)) {
            ZRDrawObjectSelector selected(&dc, &drawnFont);
            dc.drawText(fragment.text, r, format);
        }
    }
    if (fragments.empty())
        return;
    // The cell's box on this page: the same lines whichever of its fragments lie here.
    const RECT border = bodyCell ? intersectRect(rowRect, body) : rowRect;
    if (!isRectEmpty(border))
        printBorders(&dc, border, info);
}

// The text is measured as it is drawn: in the preview's logical units, with the font scaled by the preview's
// mapping. A font rounded to whole device pixels first is a little larger than the one drawn, and the error
// grows with every line: a cell of several lines would shrink where a one-line cell of the same row does not.
void ZRTextPrintPrimitive::adjustFont(const std::wstring& fragmentText, const RECT& rect, LOGFONTW& logFont,
                                      DeviceContext& dc)
{
    const int areaHeight = rectHeight(rect);
    GdiFont measuring;
    int count = 0;
    int h = 0;
    do {
        measuring.deleteObject();
        if (measuring.createFontIndirect(logFont)) {
            ZRDrawObjectSelector selected(&dc, &measuring);
            RECT area = rect;
            h = dc.drawText(fragmentText, area, DT_CALCRECT | DT_WORDBREAK);
        }
        ++count;
        POINT s = dc.lpToDp(POINT{logFont.lfWidth, logFont.lfHeight});
        // One device pixel smaller, but never down to nothing.
        if (h > areaHeight && std::abs(s.y) > 1) {
            s.y += s.y < 0 ? 1 : -1;
            const int height = dc.dpToLp(s).y;
            if (height != 0)
                logFont.lfHeight = height;
        }
    } while (h > areaHeight && count < 5);
}

} // namespace printengine
