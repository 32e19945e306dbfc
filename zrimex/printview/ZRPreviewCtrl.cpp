/*
 * Lays a printout out in short timer-driven slices and paints its current page on a scrollable
 * surface. The timer calls prepareSlice until the printout has no rows left or throws;
 * finishPreparing runs the rest in one go. Painting and scroll bars both go through canDraw and
 * pageSizeInPixels, so centring and scroll ranges rest on the same page size. setScale only hands
 * the percentage to the printout, so its caller must call updateScrollBars afterwards.
 */
#include "zrimex/printview/ZRPreviewCtrl.h"

#include "zrimex/ZRIMEXLog.h"
#include "zrimex/printengine/ZRPrintout.h"

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "platform/qt/QtDeviceContext.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

using namespace zrplatform;

namespace printview {

namespace {

const QColor previewGrey(0x7F, 0x7F, 0x7F);
// A slice of the layout keeps the window's events waiting no longer than this.
constexpr int kSliceMs = 10;
// The clock is read between batches of this many rows, so a slice can overrun its budget by the
// batch under way.
constexpr size_t kRowsBetweenClockChecks = 16;

void logDrawingFailure(const zrcommon::ZRException& e)
{
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE, "Print preview could not be drawn: %s",
                    zrcommon::toUTF8(e.message).c_str());
}

// A page of 1000 pixels in a client of 600 gets the range 0 to 400, so the last position shows the
// page's far edge. A page that fits gets an empty range, which also brings the position back to 0.
void fitScrollBar(QScrollBar* bar, int pageSize, int clientSize)
{
    if (pageSize > clientSize) {
        bar->setRange(0, pageSize - clientSize);
        bar->setPageStep(clientSize);
    } else {
        bar->setRange(0, 0);
    }
}

} // namespace

ZRPreviewCtrl::ZRPreviewCtrl(printengine::ZRPrintout* printout, QWidget* parent)
    : QAbstractScrollArea(parent), m_pPrintout(printout)
{
    setObjectName(QStringLiteral("ZRPreviewCtrl"));
    setFrameShape(QFrame::Box);
    // Qt no longer clears the viewport before a paint, so paintEvent must fill all of it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_Preparing.setInterval(0);
    connect(&m_Preparing, &QTimer::timeout, this, [this] { prepareSlice(kSliceMs); });
}

void ZRPreviewCtrl::prepare()
{
    // startPreparing is left to the first slice, where its exceptions are caught. A call during a
    // layout starts it over.
    m_bStarted = false;
    m_bFirstPageLaidOut = false;
    m_Preparing.start();
}

void ZRPreviewCtrl::finishPreparing()
{
    // A running timer marks a layout under way. The negative budget switches the clock check off,
    // so the layout has ended or failed when this returns.
    if (m_Preparing.isActive())
        prepareSlice(-1);
}

void ZRPreviewCtrl::prepareSlice(int budgetMs)
{
    QElapsedTimer slice;
    slice.start();
    try {
        if (!m_bStarted) {
            m_bStarted = true;
            m_pPrintout->startPreparing(false);
        }
        // Returning on a spent budget leaves the timer running, and the next timeout carries on
        // from there. A layout that ends within its first slice emits prepared alone.
        while (!m_pPrintout->prepareBodyRows(kRowsBetweenClockChecks))
            if (budgetMs >= 0 && slice.elapsed() >= budgetMs) {
                showFirstPageOnceLaidOut();
                return;
            }
    } catch (const zrcommon::ZRException& e) {
        // Stopped before the signal, so that a slot that calls prepare again keeps its new timer.
        m_Preparing.stop();
        emit preparationFailed(QString::fromStdWString(e.message));
        return;
    }
    m_Preparing.stop();
    emit prepared();
}

void ZRPreviewCtrl::showFirstPageOnceLaidOut()
{
    if (m_bFirstPageLaidOut || !m_pPrintout->isPageLaidOut(1))
        return;
    m_bFirstPageLaidOut = true;
    updateScrollBars();
    emit firstPageLaidOut();
}

void ZRPreviewCtrl::setScale(int percent)
{
    m_pPrintout->setCurrentPreviewScale(percent);
}

bool ZRPreviewCtrl::canDraw() const
{
    return m_pPrintout != nullptr && m_pPrintout->isPageLaidOut(m_pPrintout->getCurrentPage());
}

SIZE ZRPreviewCtrl::pageSizeInPixels(DeviceContext& dc) const
{
    m_pPrintout->preparePreviewDC(dc);
    const printengine::ZRPrintInfo info = m_pPrintout->getPrintInfo(m_pPrintout->getCurrentPage(), false);
    const POINT size = dc.lpToDp(POINT{info.pageRect.right - info.pageRect.left,
                                       info.pageRect.bottom - info.pageRect.top});
    return SIZE{size.x, size.y};
}

void ZRPreviewCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), previewGrey);
    if (!canDraw())
        return;
    try {
        auto dc = QtDeviceContext::forPainter(painter);
        const SIZE page = pageSizeInPixels(*dc);
        const QSize client = viewport()->size();
        // A client 900 high and a page 600 high give 450 - 300 = 150; a larger page starts at 0
        // and is moved by the scroll bar alone.
        const int offsetY = client.height() > page.cy ? client.height() / 2 - page.cy / 2 : 0;
        const int offsetX = client.width() > page.cx ? client.width() / 2 - page.cx / 2 : 0;
        // The page's origin moves with the scroll position; the context's own mapping only scales.
        const QRect area(offsetX - horizontalScrollBar()->value(), offsetY - verticalScrollBar()->value(),
                         client.width(), client.height());
        painter.setWindow(0, 0, area.width(), area.height());
        painter.setViewport(area);
        m_pPrintout->preview(*dc);
    } catch (const zrcommon::ZRException& e) {
        // Drawing may have stopped with a shifted origin or a clip set; both are undone so that
        // the grey covers the whole viewport.
        painter.resetTransform();
        painter.setViewTransformEnabled(false);
        painter.setClipping(false);
        painter.fillRect(viewport()->rect(), previewGrey);
        logDrawingFailure(e);
    }
}

void ZRPreviewCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() > 0 && viewport()->height() > 0)
        updateScrollBars();
}

void ZRPreviewCtrl::updateScrollBars()
{
    if (!canDraw())
        return;
    // A window context of the surface: its resolution is the screen's.
    QImage probe(1, 1, QImage::Format_RGB32);
    // Qt wants dots per metre: 96 dpi / 0.0254 gives 3779.5, rounded to 3780.
    probe.setDotsPerMeterX(static_cast<int>(std::lround(viewport()->logicalDpiX() / 0.0254)));
    probe.setDotsPerMeterY(static_cast<int>(std::lround(viewport()->logicalDpiY() / 0.0254)));
    SIZE page{};
    try {
        auto dc = QtDeviceContext::forImage(probe);
        page = pageSizeInPixels(*dc);
    } catch (const zrcommon::ZRException& e) {
        logDrawingFailure(e);
        return;
    }
    if (page.cx <= 0 || page.cy <= 0)
        return;
    fitScrollBar(horizontalScrollBar(), page.cx, viewport()->width());
    fitScrollBar(verticalScrollBar(), page.cy, viewport()->height());
    viewport()->update();
}

void ZRPreviewCtrl::scrollContentsBy(int, int)
{
    // The deltas are not needed, as paintEvent reads both scroll positions itself.
    viewport()->update();
}

} // namespace printview
