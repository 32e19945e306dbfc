#pragma once
// A drawing context as the print code sees it: device capabilities, a mapping from logical to device units,
// the selected font and pen, text measurement and drawing, and the pages of a document. Concrete contexts
// draw through Qt (platform/qt) or, in tests, measure with fixed metrics.
#include "platform/GdiFont.h"
#include "platform/GdiPen.h"
#include "platform/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace zrplatform {

// Capability indexes with their Win32 numbers.
enum DeviceCapability : int {
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

enum MapMode : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };

enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_WORDBREAK = 0x10,
    DT_CALCRECT = 0x400,
};

struct TEXTMETRICW {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
};

class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = default;

    virtual int getDeviceCaps(int index) const = 0;

    // Mapping. MM_TEXT maps one to one; MM_ANISOTROPIC scales by viewport extent / window extent.
    int getMapMode() const { return m_State.mapMode; }
    int setMapMode(int mode);
    SIZE getWindowExt() const { return m_State.windowExt; }
    SIZE setWindowExt(SIZE extent);
    SIZE getViewportExt() const { return m_State.viewportExt; }
    SIZE setViewportExt(SIZE extent);
    POINT lpToDp(POINT point) const;
    POINT dpToLp(POINT point) const;

    // Saves the mapping, the selected objects and the clip; restoreDC takes back to the saved level.
    int saveDC();
    bool restoreDC(int savedLevel);

    // Selection returns what was selected before; null selects the device's default object.
    const GdiFont* selectFont(const GdiFont* font);
    const GdiPen* selectPen(const GdiPen* pen);
    const LOGFONTW& selectedLogFont() const;
    const GdiPen& selectedPen() const;

    // Measurement in logical units with the selected font.
    virtual TEXTMETRICW getTextMetrics() const = 0;
    virtual SIZE getTextExtent(std::wstring_view text) const = 0;
    // Tabs expanded to multiples of tabDistance (0: eight average character widths).
    virtual SIZE getTabbedTextExtent(std::wstring_view text, int tabDistance) const = 0;
    // The widths of the characters first to last, into widths[0] to widths[last - first].
    virtual void getCharWidths(wchar_t first, wchar_t last, int* widths) const = 0;

    // Drawing in logical units. Text is drawn literally: no character is a mnemonic prefix. With DT_CALCRECT
    // nothing is drawn and the rectangle's bottom (and right) is set to what the text needs. Returns the text
    // height.
    virtual int drawText(std::wstring_view text, RECT& rect, unsigned format) = 0;
    virtual void drawLine(POINT from, POINT to) = 0;
    virtual void fillRect(const RECT& rect, COLORREF color) = 0;
    // Narrows the clip to the rectangle; false when the clip is left empty.
    virtual bool intersectClipRect(const RECT& rect) = 0;

    // Pages of a document (printers, PDF); false when the device refused the step.
    virtual bool startDoc(const std::wstring& name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    virtual bool endDoc() = 0;

protected:
    struct State {
        int mapMode = MM_TEXT;
        SIZE windowExt{1, 1};
        SIZE viewportExt{1, 1};
        const GdiFont* font = nullptr;
        const GdiPen* pen = nullptr;
        RECT clip{};
        bool clipped = false;
    };

    const State& state() const { return m_State; }
    State& state() { return m_State; }

private:
    State m_State;
    std::vector<State> m_Saved;
    GdiFont m_DefaultFont;
    GdiPen m_DefaultPen;
};

} // namespace zrplatform
