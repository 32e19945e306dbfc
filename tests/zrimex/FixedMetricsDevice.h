/*
 * Stands in for a printer so that layout can be checked by arithmetic instead of against real
 * fonts. The measuring methods all derive from the selected font's height through lineHeight() and
 * charWidth(), so their answers agree, while drawText() and drawLine() append to public lists
 * stamped with the current page. startPage() advances that page number, and nothing resets it or
 * clears the lists, so a second document on the same device goes on counting. Public switches make
 * startDoc() or startPage() report failure.
 */
#pragma once
// A printer with fixed metrics for layout tests: every character is a fifth of the font height wide, a line
// is the font height, and whatever is drawn is recorded per page.
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace fwktest {

struct DrawnText {
    int page;
    std::wstring text;
    zrplatform::RECT rect;
    unsigned format;
    int fontHeight;
};

struct DrawnLine {
    int page;
    zrplatform::POINT from;
    zrplatform::POINT to;
    int penWidth;
};

class FixedMetricsDevice : public zrplatform::DeviceContext {
public:
    FixedMetricsDevice(int width = 1000, int height = 1000, int dpi = 100, int offsetX = 0, int offsetY = 0)
        : m_Width(width), m_Height(height), m_Dpi(dpi), m_OffsetX(offsetX), m_OffsetY(offsetY)
    {
    }

    int getDeviceCaps(int index) const override
    {
        switch (index) {
        case zrplatform::LOGPIXELSX:
        case zrplatform::LOGPIXELSY:
            return m_Dpi;
        case zrplatform::PHYSICALWIDTH:
            return m_Width;
        case zrplatform::PHYSICALHEIGHT:
            return m_Height;
        case zrplatform::PHYSICALOFFSETX:
            return m_OffsetX;
        case zrplatform::PHYSICALOFFSETY:
            return m_OffsetY;
        default:
            return 0;
        }
    }

    int lineHeight() const { return std::abs(selectedLogFont().lfHeight); }
    // The division drops the remainder, so a height of 50 gives 10 and a height of 12 gives 2. The
    // minimum of 1 keeps the division in drawText() valid for heights below 5.
    int charWidth() const { return std::max(1, lineHeight() / 5); }

    zrplatform::TEXTMETRICW getTextMetrics() const override
    {
        zrplatform::TEXTMETRICW tm;
        tm.tmHeight = lineHeight();
        tm.tmAscent = lineHeight();
        tm.tmAveCharWidth = charWidth();
        return tm;
    }
    zrplatform::SIZE getTextExtent(std::wstring_view text) const override
    {
        return {static_cast<int>(text.size()) * charWidth(), lineHeight()};
    }
    zrplatform::SIZE getTabbedTextExtent(std::wstring_view text, int tabDistance) const override
    {
        const int tab = tabDistance > 0 ? tabDistance : 8 * charWidth();
        int x = 0;
        // A tab moves to the next multiple of the distance strictly beyond x: with tabs every 80,
        // x = 30 goes to 80 and x = 80 goes to 160.
        for (wchar_t c : text)
            x = c == L'\t' ? (x / tab + 1) * tab : x + charWidth();
        return {x, lineHeight()};
    }
    void getCharWidths(wchar_t first, wchar_t last, int* widths) const override
    {
        // Both ends belong to the range, so the caller's array needs last - first + 1 elements.
        std::fill(widths, widths + (last - first + 1), charWidth());
    }

    int drawText(std::wstring_view text, zrplatform::RECT& rect, unsigned format) override
    {
        // Measuring records nothing and moves only the bottom of the rectangle. Lines are counted
        // by characters, without regard to words: 25 characters, 10 to a line, need (25 + 9) / 10
        // = 3 lines.
        if (format & zrplatform::DT_CALCRECT) {
            const int perLine = std::max(1, zrplatform::rectWidth(rect) / charWidth());
            const int lines = static_cast<int>((text.size() + perLine - 1) / perLine);
            rect.bottom = rect.top + std::max(1, lines) * lineHeight();
            return rect.bottom - rect.top;
        }
        // The font height is recorded with its sign, which lineHeight() drops.
        texts.push_back({m_Page, std::wstring(text), rect, format, selectedLogFont().lfHeight});
        return lineHeight();
    }
    void drawLine(zrplatform::POINT from, zrplatform::POINT to) override
    {
        lines.push_back({m_Page, from, to, selectedPen().width});
    }
    void fillRect(const zrplatform::RECT&, zrplatform::COLORREF) override {}
    bool intersectClipRect(const zrplatform::RECT& rect) override { return !zrplatform::isRectEmpty(rect); }

    bool startDoc(const std::wstring& name) override
    {
        documentName = name;
        return !failStartDoc;
    }
    bool startPage() override
    {
        ++m_Page;
        return m_Page != failOnPage;
    }
    bool endPage() override { return true; }
    bool endDoc() override
    {
        ++documentsEnded;
        return true;
    }

    // The texts drawn on one page whose rectangle lies on the sheet.
    std::vector<DrawnText> textsOnSheet(int page) const
    {
        std::vector<DrawnText> result;
        // Only the vertical extent decides; a text reaching past the left or right edge is still
        // returned.
        for (const DrawnText& t : texts)
            if (t.page == page && t.rect.top >= 0 && t.rect.bottom <= m_Height)
                result.push_back(t);
        return result;
    }

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::wstring documentName;
    bool failStartDoc = false;
    // -1 matches no page, since startPage() counts up before it compares and so starts at 1.
    int failOnPage = -1;
    int documentsEnded = 0;

private:
    int m_Width;
    int m_Height;
    int m_Dpi;
    int m_OffsetX;
    int m_OffsetY;
    int m_Page = 0;
};

} // namespace fwktest
