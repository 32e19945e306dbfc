/*
 * Draws the splitter's sunken border and moves panes with an edge of their own 1 pixel outwards
 * from the cell they were given. childEvent puts this object as an event filter on each child
 * widget added; the filter sees the moves and resizes and passes fitting panes to placePane. A
 * property on the pane tells placePane which rectangle it set itself.
 */
#include "zrgui/ZRSplitterWnd.h"

#include <QChildEvent>
#include <QPainter>
#include <QVariant>

namespace zrgui {

namespace {

// The rectangle the pane was last moved to by this class; anything else is a new cell from the layout.
const char* const enlargedProperty = "zrguiEnlargedRect";

} // namespace

ZRSplitterWnd::ZRSplitterWnd(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setHandleWidth(5);
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
}

ZRSplitterWnd::~ZRSplitterWnd() = default;

void ZRSplitterWnd::childEvent(QChildEvent* event)
{
    QSplitter::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool ZRSplitterWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        auto* pane = qobject_cast<QWidget*>(watched);
        if (pane != nullptr && pane->parentWidget() == this && indexOf(pane) >= 0 && hasOwnEdge(pane))
            placePane(pane);
    }
    return QSplitter::eventFilter(watched, event);
}

bool ZRSplitterWnd::hasOwnEdge(const QWidget* pane) const
{
    if (qobject_cast<const ZRSplitterWnd*>(pane) != nullptr)
        return true;
    const auto* frame = qobject_cast<const QFrame*>(pane);
    return frame != nullptr && frame->frameShape() != QFrame::NoFrame;
}

void ZRSplitterWnd::placePane(QWidget* pane)
{
    const QRect current = pane->geometry();
    if (pane->property(enlargedProperty).toRect() == current)
        return;
    const QRect enlarged = current.adjusted(-1, -1, 1, 1);
    // Stored before setGeometry, whose move and resize events come back through the filter: the
    // comparison above then ends the round instead of growing the pane again. A cell at (10, 10)
    // of 50 by 40 becomes (9, 9) of 52 by 42.
    pane->setProperty(enlargedProperty, enlarged);
    pane->setGeometry(enlarged);
}

void ZRSplitterWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = rect();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

} // namespace zrgui
