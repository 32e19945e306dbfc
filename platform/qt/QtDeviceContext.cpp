/*
 * Carries GDI-style drawing and measuring calls over to a QPainter on a Qt device. The painter is
 * either one lent by the caller or one that startDoc creates and endDoc ends; without an active
 * painter, drawing does nothing. Each drawing call fetches the painter through preparedPainter,
 * which applies clip and mapping afresh. Measuring uses a small cache of fonts and needs no
 * painter. For an owned painter the order is startDoc, then startPage, drawing and endPage for
 * each page, then endDoc.
 */
#include "platform/qt/QtDeviceContext.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace zrplatform {

namespace {

// Width and height are those of the full sheet, while the offsets say how far the printable area
// starts inside it, all in dots at the given resolution.
PageGeometry geometryOf(const QPageLayout& layout, int resolution)
{
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    return PageGeometry{full.width(), full.height(), paint.left() - full.left(), paint.top() - full.top(),
                        resolution, resolution};
}

// A COLORREF holds red in its lowest byte, so 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives
// blue.
QColor toQColor(COLORREF color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Centre wins if both DT_CENTER and DT_RIGHT are set. Format bits not tested here have no effect
// on the result.
int toQtFlags(unsigned format)
{
    int flags = Qt::AlignTop;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    return flags;
}

} // namespace

std::unique_ptr<QtDeviceContext> QtDeviceContext::forPrinter(QPrinter& printer)
{
    auto dc = std::unique_ptr<QtDeviceContext>(
        new QtDeviceContext(&printer, &printer, nullptr, geometryOf(printer.pageLayout(), printer.resolution())));
    // Lets startDoc cast the paged device back to QPrinter, so this flag may be set for a printer
    // alone.
    dc->m_Printer = true;
    return dc;
}

std::unique_ptr<QtDeviceContext> QtDeviceContext::forPdfWriter(QPdfWriter& writer)
{
    return std::unique_ptr<QtDeviceContext>(
        new QtDeviceContext(&writer, &writer, nullptr, geometryOf(writer.pageLayout(), writer.resolution())));
}

std::unique_ptr<QtDeviceContext> QtDeviceContext::forImage(QImage& image)
{
    // Dots per metre become dots per inch: 3780 * 0.0254 = 96.01, rounded to 96. The floor of 1
    // keeps an image without a resolution from reporting 0.
    const int dpiX = std::max(1, static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254)));
    const int dpiY = std::max(1, static_cast<int>(std::lround(image.dotsPerMeterY() * 0.0254)));
    return std::unique_ptr<QtDeviceContext>(
        new QtDeviceContext(&image, nullptr, nullptr, PageGeometry{image.width(), image.height(), 0, 0, dpiX, dpiY}));
}

std::unique_ptr<QtDeviceContext> QtDeviceContext::forPainter(QPainter& painter)
{
    // The painter must already be active, since an inactive one has no device to read the geometry
    // from. It stays the caller's and must outlive the context.
    QPaintDevice* device = painter.device();
    return std::unique_ptr<QtDeviceContext>(new QtDeviceContext(
        device, nullptr, &painter,
        PageGeometry{device->width(), device->height(), 0, 0, device->logicalDpiX(), device->logicalDpiY()}));
}

QtDeviceContext::QtDeviceContext(QPaintDevice* device, QPagedPaintDevice* paged, QPainter* external,
                                 PageGeometry geometry)
    : m_Device(device), m_Paged(paged), m_External(external), m_Geometry(geometry)
{
}

QtDeviceContext::~QtDeviceContext()
{
    // A document left open is ended here, so the device must still exist when the context is
    // destroyed.
    if (m_Owned && m_Owned->isActive())
        m_Owned->end();
}

int QtDeviceContext::getDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
        return m_Geometry.dpiX;
    case LOGPIXELSY:
        return m_Geometry.dpiY;
    case PHYSICALWIDTH:
        return m_Geometry.width;
    case PHYSICALHEIGHT:
        return m_Geometry.height;
    case PHYSICALOFFSETX:
        return m_Geometry.offsetX;
    case PHYSICALOFFSETY:
        return m_Geometry.offsetY;
    default:
        return 0;
    }
}

QtFontMeasures& QtDeviceContext::measures() const
{
    // A printout uses a few fonts over and over; the preview tries a few sizes of each.
    constexpr size_t kFontsKept = 8;
    const LOGFONTW& wanted = selectedLogFont();
    auto found = std::find_if(m_Fonts.begin(), m_Fonts.end(), [&](const auto& font) { return font->isFor(wanted); });
    if (found == m_Fonts.end()) {
        if (m_Fonts.size() == kFontsKept)
            m_Fonts.pop_back();
        // A new font goes to the front. When eight are held, the one at the back, unused for
        // longest, has just been dropped, so a reference to measures must not be kept across font
        // changes.
        m_Fonts.insert(m_Fonts.begin(), std::make_unique<QtFontMeasures>(wanted, m_Device));
    } else if (found != m_Fonts.begin()) {
        // Moves the found entry to the front and keeps the order of the rest: A B C with C wanted
        // becomes C A B.
        std::rotate(m_Fonts.begin(), found, found + 1);
    }
    return *m_Fonts.front();
}

TEXTMETRICW QtDeviceContext::getTextMetrics() const { return measures().textMetrics(); }

SIZE QtDeviceContext::getTextExtent(std::wstring_view text) const { return measures().textExtent(text); }

SIZE QtDeviceContext::getTabbedTextExtent(std::wstring_view text, int tabDistance) const
{
    return measures().tabbedTextExtent(text, tabDistance);
}

void QtDeviceContext::getCharWidths(wchar_t first, wchar_t last, int* widths) const
{
    measures().charWidths(first, last, widths);
}

QPainter* QtDeviceContext::preparedPainter()
{
    QPainter* painter = m_External ? m_External : m_Owned.get();
    if (!painter || !painter->isActive())
        return nullptr;
    // The clip is kept in device units and Qt reads a clip rectangle through the current
    // transform, so the mapping is reset first and applied after the clip.
    painter->setWorldTransform(QTransform());
    if (state().clipped)
        painter->setClipRect(QRect(state().clip.left, state().clip.top, rectWidth(state().clip),
                                   rectHeight(state().clip)));
    else
        painter->setClipping(false);
    const SIZE window = getWindowExt();
    const SIZE viewport = getViewportExt();
    // A window of 1000 over a viewport of 500 scales by 0.5. Zero window extents are skipped
    // because they would be divided by.
    if (getMapMode() == MM_ANISOTROPIC && window.cx != 0 && window.cy != 0)
        painter->setWorldTransform(QTransform::fromScale(static_cast<qreal>(viewport.cx) / window.cx,
                                                         static_cast<qreal>(viewport.cy) / window.cy));
    return painter;
}

int QtDeviceContext::drawText(std::wstring_view text, RECT& rect, unsigned format)
{
    const QString qtext = toQString(text);
    const int flags = toQtFlags(format);
    const QRectF area(rect.left, rect.top, rectWidth(rect), rectHeight(rect));
    // Measuring draws nothing and works before startDoc. The huge height leaves room for all
    // lines; with word breaks the width stays as given and the bottom alone moves, otherwise the
    // right edge is fitted too.
    if (format & DT_CALCRECT) {
        const QRectF needed = currentMetrics().boundingRect(QRectF(area.left(), area.top(), area.width(), 1e9),
                                                           flags, qtext);
        const int height = ceilToInt(needed.height());
        rect.bottom = rect.top + height;
        if (!(format & DT_WORDBREAK))
            rect.right = rect.left + ceilToInt(needed.width());
        return height;
    }
    QPainter* painter = preparedPainter();
    if (!painter)
        return 0;
    painter->setFont(currentFont());
    // Set for each text, because drawLine leaves its own pen on the same painter.
    painter->setPen(Qt::black);
    QRectF drawn;
    painter->drawText(area, flags, qtext, &drawn);
    return ceilToInt(drawn.height());
}

void QtDeviceContext::drawLine(POINT from, POINT to)
{
    QPainter* painter = preparedPainter();
    if (!painter)
        return;
    const GdiPen& pen = selectedPen();
    QPen qpen(toQColor(pen.color));
    // Width 0, which negative widths also become, is Qt's cosmetic pen: one device pixel whatever
    // the scale.
    qpen.setWidth(std::max(0, pen.width));
    qpen.setCapStyle(Qt::FlatCap);
    painter->setPen(qpen);
    painter->drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtDeviceContext::fillRect(const RECT& rect, COLORREF color)
{
    if (QPainter* painter = preparedPainter())
        painter->fillRect(QRect(rect.left, rect.top, rectWidth(rect), rectHeight(rect)), toQColor(color));
}

bool QtDeviceContext::intersectClipRect(const RECT& rect)
{
    // Converted at once to device units, so a later change of mapping does not move the clip.
    const POINT topLeft = lpToDp(POINT{rect.left, rect.top});
    const POINT bottomRight = lpToDp(POINT{rect.right, rect.bottom});
    RECT deviceRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (state().clipped)
        deviceRect = intersectRect(deviceRect, state().clip);
    // An empty intersection is stored as a zero rectangle with the clip still on; switching the
    // clip off would let everything through.
    state().clip = isRectEmpty(deviceRect) ? RECT{} : deviceRect;
    state().clipped = true;
    return !isRectEmpty(state().clip);
}

bool QtDeviceContext::startDoc(const std::wstring& name)
{
    if (m_External)
        return m_External->isActive();
    // The title is set before begin opens the document. An image matches neither branch and gets
    // no title.
    if (auto* printer = m_Printer ? static_cast<QPrinter*>(m_Paged) : nullptr)
        printer->setDocName(toQString(name));
    else if (auto* writer = dynamic_cast<QPdfWriter*>(m_Device))
        writer->setTitle(toQString(name));
    m_Owned = std::make_unique<QPainter>();
    m_PagesStarted = 0;
    return m_Owned->begin(m_Device);
}

bool QtDeviceContext::startPage()
{
    if (m_External)
        return m_External->isActive();
    if (!m_Owned || !m_Owned->isActive())
        return false;
    // The painter opened the first page; every later page is a new one on the device.
    if (m_PagesStarted > 0 && (!m_Paged || !m_Paged->newPage()))
        return false;
    ++m_PagesStarted;
    return true;
}

// Nothing is flushed here; the break to a new sheet happens in the next startPage.
bool QtDeviceContext::endPage() { return m_External || (m_Owned && m_Owned->isActive()); }

bool QtDeviceContext::endDoc()
{
    if (m_External)
        return true;
    if (!m_Owned || !m_Owned->isActive())
        return false;
    const bool ended = m_Owned->end();
    // Dropping the painter makes later drawing calls do nothing and a second endDoc answer false,
    // until startDoc makes a new one.
    m_Owned.reset();
    return ended;
}

} // namespace zrplatform
