#pragma once
// A cell that prints a text: laid out word-wrapped on the printer's context, cut into fragments where it
// crosses the bottom of a page's body and continued at the top of the next body, and drawn page by page.
#include "dataengine/FieldTypes.h"
#include "platform/LogFont.h"
#include "zrimex/printengine/ZRPrintPrimitive.h"

#include <memory>
#include <string>
#include <vector>

namespace printengine {

using dataengine::AlignEnum;

// A font that many cells share: a printout of a long list holds a cell per value, all in one of a few fonts.
using SharedFont = std::shared_ptr<const zrplatform::LOGFONTW>;

struct TextRectStruct {
    // Page-strip coordinates, inner margin included.
    zrplatform::RECT rect{};
    std::wstring text;
};

class ZRTextPrintPrimitive : public ZRPrintPrimitive {
public:
    // Arial, 16 points.
    ZRTextPrintPrimitive(std::wstring text, AlignEnum align, double colResizeRatio);
    // The font's height is a size in points (its absolute value).
    ZRTextPrintPrimitive(std::wstring text, const zrplatform::LOGFONTW& font, AlignEnum align,
                         double colResizeRatio);
    // The same with a font shared with other cells; the font must not be null.
    ZRTextPrintPrimitive(std::wstring text, SharedFont font, AlignEnum align, double colResizeRatio);

    const std::wstring& getText() const { return text; }

    zrplatform::RECT prepare(zrplatform::DeviceContext& dc, const zrplatform::RECT& cellRect, bool forPrinter) override;
    void print(zrplatform::DeviceContext& dc, const ZRPrintInfo& info, const zrplatform::RECT& rowRect) override;

protected:
    zrplatform::RECT paginateText(zrplatform::DeviceContext& dc, const std::wstring& text,
                                  const zrplatform::RECT& cellRect, bool forPrinter,
                                  std::vector<TextRectStruct>& fragments, int margin);
    // Lays text[start, stop) out in lines inside rect; rect.bottom becomes the bottom of the last line. Returns
    // the index of the first character not laid out. At least one line, of at least one character, is laid out.
    unsigned PrintInsideRect(zrplatform::DeviceContext* dc, zrplatform::RECT& rect, unsigned start, unsigned stop,
                             const std::wstring& text);
    // Shrinks the preview's screen font, a pixel at a time and at most five times, until text fits rect.
    void adjustFont(const std::wstring& text, const zrplatform::RECT& rect, zrplatform::LOGFONTW& font,
                    zrplatform::DeviceContext& dc);

    // Tab-stop distance in quarter average character widths.
    int tabStops = 32;
    std::wstring text;
    SharedFont font;
    // Printer dots, negative: a character height.
    int effectiveHeight = 0;
    std::vector<TextRectStruct> fragments;
    AlignEnum align;
    // Printer dots on each side: the width of one blank.
    int innerMargin = 0;

private:
    struct LineMetrics;
    // Where the line from index wraps at width: at most the first line break or end.
    unsigned measureLineEnd(zrplatform::DeviceContext& dc, const std::wstring& text, const LineMetrics& metrics,
                            unsigned index, unsigned end, int width) const;
};

} // namespace printengine
