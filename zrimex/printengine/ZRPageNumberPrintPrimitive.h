#pragma once
#include "zrimex/printengine/ZRTextPrintPrimitive.h"

namespace printengine {

enum PageNumberStyleEnum : int {
    PAGE_NUMBER_ONLY = 1,    // "3"
    PAGE_NUMBER_OF_TOTAL = 2, // "3/12"
};

// The page number (and count) of the page being drawn, in a cell sized for three digits.
class ZRPageNumberPrintPrimitive : public ZRTextPrintPrimitive {
public:
    ZRPageNumberPrintPrimitive(PageNumberStyleEnum style = PAGE_NUMBER_OF_TOTAL, AlignEnum align = dataengine::ALIGN_LEFT,
                               double colResizeRatio = 0.0);
    ZRPageNumberPrintPrimitive(const zrplatform::LOGFONTW& font, PageNumberStyleEnum style, AlignEnum align,
                               double colResizeRatio);

    zrplatform::RECT prepare(zrplatform::DeviceContext& dc, const zrplatform::RECT& cellRect, bool forPrinter) override;
    void print(zrplatform::DeviceContext& dc, const ZRPrintInfo& info, const zrplatform::RECT& rowRect) override;

private:
    PageNumberStyleEnum style;
};

} // namespace printengine
