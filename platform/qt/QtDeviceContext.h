#pragma once
// A drawing context over a Qt paint device: a printer, a PDF writer, an image, or a window's painter. Page
// geometry is in device dots, with the origin at the corner of the printable area as on a printer.
#include "platform/DeviceContext.h"
#include "platform/qt/QtFontMeasures.h"

#include <QFont>
#include <QFontMetricsF>

#include <memory>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace zrplatform {

struct PageGeometry {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    int dpiX = 0;
    int dpiY = 0;
};

class QtDeviceContext : public DeviceContext {
public:
    // Pages start with startDoc / startPage; the document name becomes the printer's or the PDF's title.
    static std::unique_ptr<QtDeviceContext> forPrinter(QPrinter& printer);
    static std::unique_ptr<QtDeviceContext> forPdfWriter(QPdfWriter& writer);
    // One page: the whole image.
    static std::unique_ptr<QtDeviceContext> forImage(QImage& image);
    // A painter that is already drawing (a window's paint event); it has no pages of its own.
    static std::unique_ptr<QtDeviceContext> forPainter(QPainter& painter);

    ~QtDeviceContext() override;

    const PageGeometry& geometry() const { return m_Geometry; }

    int getDeviceCaps(int index) const override;
    TEXTMETRICW getTextMetrics() const override;
    SIZE getTextExtent(std::wstring_view text) const override;
    SIZE getTabbedTextExtent(std::wstring_view text, int tabDistance) const override;
    void getCharWidths(wchar_t first, wchar_t last, int* widths) const override;
    int drawText(std::wstring_view text, RECT& rect, unsigned format) override;
    void drawLine(POINT from, POINT to) override;
    void fillRect(const RECT& rect, COLORREF color) override;
    bool intersectClipRect(const RECT& rect) override;
    bool startDoc(const std::wstring& name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDoc() override;

private:
    QtDeviceContext(QPaintDevice* device, QPagedPaintDevice* paged, QPainter* external, PageGeometry geometry);

    // The selected font's measures; the fonts used last keep theirs.
    QtFontMeasures& measures() const;
    const QFont& currentFont() const { return measures().font(); }
    const QFontMetricsF& currentMetrics() const { return measures().metrics(); }
    // The active painter with the context's mapping and clip applied; null when nothing can be drawn.
    QPainter* preparedPainter();

    QPaintDevice* m_Device;
    QPagedPaintDevice* m_Paged;
    QPainter* m_External;
    std::unique_ptr<QPainter> m_Owned;
    PageGeometry m_Geometry;
    int m_PagesStarted = 0;
    bool m_Printer = false;

    // Most recently used first.
    mutable std::vector<std::unique_ptr<QtFontMeasures>> m_Fonts;
};

} // namespace zrplatform
