/*
 * Holds the behaviour the field controls share: geometry, dragging, child window placement and the
 * design-mode mock-ups. A drag starts with hitTest, which gives the mode; moveBy then passes the
 * start rectangle and the displacement to moveRect, stores the result in the field, lays the
 * windows out and repaints the old and new places. Rectangles are kept in form coordinates, and
 * the scroll position is subtracted just before something is shown. The start rectangle, and in
 * preview the obstacles, must be set before moveBy is called.
 */
#include "dataview/FieldCtrl.h"

#include "dataengine/FieldTypes.h"
#include "dataengine/ValidationException.h"
#include "dataview/DataDialog.h"
#include "platform/WindowStyles.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRDateTimeCtrl.h"
#include "zrgui/ZRGUIText.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace dataview {

namespace {

// The time part of a date/time mock-up: from the middle to the calendar button.
QRect timeMockRect(const QRect& rect)
{
    // QRect built from two points includes both of them, hence the -1. For left 10, width 200 and
    // height 20 the part runs from 110 to 189, and the square calendar button begins at 190.
    const int split = rect.left() + rect.width() * 50 / 100;
    return QRect(QPoint(split, rect.top()), QPoint(rect.left() + rect.width() - rect.height() - 1, rect.bottom()));
}

constexpr int kHandle = 8;
constexpr int kGap = 4;

bool contains(const RECT& r, int x, int y)
{
    // Right and bottom are exclusive, so of two adjoining rectangles just one contains a point on
    // their common edge.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

QRect toQRect(const RECT& r)
{
    // RECT has exclusive right and bottom edges while QRect's are inclusive, so the size is passed
    // rather than the corner.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

FieldCtrl::FieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode)
    : m_bDesignMode(designMode), m_pParent(parent), m_Field(std::move(field))
{
}

// These hooks do nothing until a derived control overrides them, so callers can address any
// control without knowing its kind.
void FieldCtrl::appendContextMenu(QMenu&) {}
void FieldCtrl::onContextMenuCommand(int) {}
bool FieldCtrl::fitToText(QPainter&) { return false; }
void FieldCtrl::setLabelsFont(const QFont&) {}
void FieldCtrl::onButtonClicked(QWidget*) {}
void FieldCtrl::onSelectionChanged(QWidget*) {}
void FieldCtrl::onDateTimeChanged(QWidget*) {}

std::wstring FieldCtrl::saveToTempFolder()
{
    return std::wstring();
}

std::vector<RECT> FieldCtrl::getOccupiedRects() const
{
    return {getRect()};
}

QFont FieldCtrl::getFont() const
{
    if (m_pParent == nullptr)
        return QFont();
    return m_pParent->getFormFont().value_or(QFont());
}

bool FieldCtrl::intersects(const RECT& obstacle, const RECT& candidate) const
{
    return !zrplatform::isRectEmpty(zrplatform::intersectRect(obstacle, candidate));
}

std::array<RECT, 8> FieldCtrl::handleRects(const RECT& r)
{
    // Truncating divisions, as the handles were always placed.
    const int midY = r.top + (r.bottom - r.top) / 2;
    const int midX = r.left + (r.right - r.left) / 2;
    const int half = kHandle / 2;
    const int outer = kGap + kHandle;
    // For the rectangle 100, 50, 200, 80 the middle is 150, 65 and the left handle is 88, 61, 96,
    // 69. The order matters: hitTestRect and drawSelectionHandles take the first four as the edge
    // handles.
    return {RECT{r.left - outer, midY - half, r.left - kGap, midY + half},
            RECT{r.right + kGap, midY - half, r.right + outer, midY + half},
            RECT{midX - half, r.top - outer, midX + half, r.top - kGap},
            RECT{midX - half, r.bottom + kGap, midX + half, r.bottom + outer},
            RECT{r.left - outer, r.top - outer, r.left - kGap, r.top - kGap},
            RECT{r.right + kGap, r.top - outer, r.right + outer, r.top - kGap},
            RECT{r.left - outer, r.bottom + kGap, r.left - kGap, r.bottom + outer},
            RECT{r.right + kGap, r.bottom + kGap, r.right + outer, r.bottom + outer}};
}

int FieldCtrl::hitTestRect(const RECT& rect, bool selected, bool resizable, int x, int y)
{
    if (selected && resizable) {
        const std::array<RECT, 8> handles = handleRects(rect);
        // Parallel to the first four entries of handleRects; a change of order there must be
        // repeated here. The corner handles are not tested, so they start no drag.
        const int modes[] = {DRAG_LEFT, DRAG_RIGHT, DRAG_TOP, DRAG_BOTTOM};
        for (int i = 0; i < 4; ++i)
            if (contains(handles[i], x, y))
                return modes[i];
    }
    return contains(rect, x, y) ? DRAG_MOVE : DRAG_NONE;
}

int FieldCtrl::hitTest(int x, int y) const
{
    // In preview the base offers no drag at all; a control that can be dragged there has to
    // override this.
    if (!m_bDesignMode)
        return DRAG_NONE;
    const bool selected = m_pParent != nullptr && m_pParent->isSelected(this, false);
    return hitTestRect(getRect(), selected, isResizable(), x, y);
}

RECT FieldCtrl::moveRect(const RECT& dragStart, const RECT& current, const POINT& d, int mode, const RECT& bounds,
                         const RECT& minimumSize, bool resizable, const std::function<bool(const RECT&)>& blocked)
{
    const bool resize = mode == DRAG_LEFT || mode == DRAG_TOP || mode == DRAG_RIGHT || mode == DRAG_BOTTOM;
    if (resize && !resizable)
        return current;
    // The displacement counts from the start of the drag, not from the last step. With left at 10,
    // steps reporting 3 and then 5 end at 15, not 18, and a refused step leaves no error behind
    // for the next one.
    RECT r = dragStart;
    switch (mode) {
    case DRAG_MOVE:
        zrplatform::offsetRect(r, d.x, d.y);
        break;
    case DRAG_LEFT:
        r.left += d.x;
        break;
    case DRAG_RIGHT:
        r.right += d.x;
        break;
    case DRAG_TOP:
        r.top += d.y;
        break;
    case DRAG_BOTTOM:
        r.bottom += d.y;
        break;
    default:
        break;
    }
    // Even a zero minimum refuses a rectangle turned inside out: left 0 and right 50 dragged by
    // -60 gives the width -10, which is less than 0. A width of exactly 0 passes here and is
    // caught by the empty test below.
    if (zrplatform::rectWidth(r) < zrplatform::rectWidth(minimumSize) ||
        zrplatform::rectHeight(r) < zrplatform::rectHeight(minimumSize))
        return current;
    // Empty bounds mean no limit; intersecting with them would leave nothing and refuse every
    // step.
    if (!zrplatform::isRectEmpty(bounds))
        r = zrplatform::intersectRect(r, bounds);
    // A field without width or height could not be seen or taken with the mouse again; so no width at all
    // is refused as a negative one is, and the rectangle stays normalised.
    if (zrplatform::isRectEmpty(r))
        return current;
    // Asked last, so the callback judges the rectangle after clipping. An empty function blocks
    // nothing.
    return blocked && blocked(r) ? current : r;
}

void FieldCtrl::moveBy(const POINT& displacement, const int& mode, const RECT& bounds)
{
    const RECT old = getRect();
    // In preview the control may not meet another field, judged by the shape it takes at the new place.
    const auto onObstacle = [this](const RECT& candidate) {
        // Calls the virtual intersects, so a control made of several parts can let an obstacle lie
        // between them.
        return std::any_of(m_Obstacles.begin(), m_Obstacles.end(),
                           [&](const RECT& obstacle) { return intersects(obstacle, candidate); });
    };
    // The design mode passes an empty function: there fields may overlap, and the obstacles are
    // not looked at.
    const RECT moved = moveRect(m_DragStartRect, old, displacement, mode, bounds, m_MinimumSize, isResizable(),
                                m_bDesignMode ? std::function<bool(const RECT&)>() : onObstacle);
    // A refused step returns the old rectangle, so storing it again changes nothing. The field
    // must be set before layoutWindows, which reads the position from it.
    m_Field.setRect(moved);
    layoutWindows();
    if (m_pParent == nullptr)
        return;
    RECT a = old;
    RECT b = moved;
    // The selection handles reach 12 beyond the rectangle, the gap of 4 plus their size of 8;
    // without this margin a drag would leave traces of them.
    zrplatform::inflateRect(a, 12, 12);
    zrplatform::inflateRect(b, 12, 12);
    RECT dirty = zrplatform::unionRect(a, b);
    const QPoint scroll = m_pParent->getScrollPosition();
    zrplatform::offsetRect(dirty, -scroll.x(), -scroll.y());
    zrplatform::inflateRect(dirty, 1, 1);
    m_pParent->getClientWindow()->update(toQRect(dirty));
}

QRect FieldCtrl::screenRect() const
{
    // getRect is virtual, so a control whose extent differs from the field's stored position is
    // drawn where it really is.
    RECT r = getRect();
    if (m_pParent != nullptr) {
        const QPoint scroll = m_pParent->getScrollPosition();
        zrplatform::offsetRect(r, -scroll.x(), -scroll.y());
    }
    return toQRect(r);
}

void FieldCtrl::placeWindow(QWidget* window, int extraHeight) const
{
    // In design mode the control is painted, so there is no window to place.
    if (window == nullptr || m_bDesignMode)
        return;
    window->setGeometry(screenRect().adjusted(0, 0, 0, extraHeight));
}

void FieldCtrl::prepareWindow(QWidget* window) const
{
    const zrplatform::DWORD style = m_Field.getWindowStyle();
    // Without the tab-stop style the window refuses focus from a click as well as from the Tab
    // key.
    window->setFocusPolicy((style & zrplatform::WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::NoFocus);
    window->setVisible((style & zrplatform::WS_VISIBLE) != 0);
}

void FieldCtrl::destroyWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    window->hide();
    window->deleteLater();
}

void FieldCtrl::setValueFrom(std::wstring text, bool noCheck, QWidget* window)
{
    try {
        m_Field.setValue(std::move(text), noCheck);
    } catch (dataengine::ValidationException& e) {
        // The exception is caught by reference and rethrown with a bare throw, so the window set
        // here travels on in the same object to whoever handles it.
        e.control = window;
        throw;
    }
}

QStyle* FieldCtrl::getTheme() const
{
    return m_pParent != nullptr ? m_pParent->getTheme() : nullptr;
}

void FieldCtrl::drawSelectionHandles(QPainter& painter) const
{
    if (m_pParent == nullptr || !m_pParent->isSelected(this, false))
        return;
    const QColor colour = m_pParent->isSelected(this, true) ? QColor(255, 0, 0) : QColor(0, 0, 0);
    const QPoint scroll = m_pParent->getScrollPosition();
    RECT r = getRect();
    zrplatform::offsetRect(r, -scroll.x(), -scroll.y());
    const std::array<RECT, 8> handles = handleRects(r);
    painter.save();
    for (int i = 0; i < 8; ++i) {
        const QRect square = toQRect(handles[i]);
        // A filled square marks a handle that can be dragged; the corners, and the edges of a
        // control of fixed size, are drawn hollow to match hitTestRect.
        const bool solid = i < 4 && isResizable();
        if (solid) {
            painter.fillRect(square, colour);
        } else {
            painter.fillRect(square, Qt::white);
            painter.setPen(colour);
            painter.setBrush(Qt::NoBrush);
            // An outline of one pixel is drawn on the right and bottom edges of the size given, so
            // one less keeps the square at 8 x 8.
            painter.drawRect(square.adjusted(0, 0, -1, -1));
        }
    }
    painter.restore();
}

void FieldCtrl::drawName(QPainter& painter, bool transparent) const
{
    painter.save();
    painter.setFont(getFont());
    painter.setPen(Qt::black);
    const QRect rect = screenRect();
    const QString name = zrgui::lineText(m_Field.name());
    if (!transparent) {
        // Just the area behind the letters is whitened, so the rest of the mock-up stays visible.
        const QRect text = painter.fontMetrics().boundingRect(rect, Qt::AlignCenter | Qt::TextSingleLine, name);
        painter.fillRect(text, Qt::white);
    }
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, name);
    painter.restore();
}

void FieldCtrl::drawTabOrderBadge(QPainter& painter, int buttonsWidth) const
{
    if ((m_Field.getWindowStyle() & zrplatform::WS_TABSTOP) == 0)
        return;
    // Tab order counts from 0 in the field and from 1 on screen: 0 is shown as 1.
    const QString text = QString::number(m_Field.taborder() + 1);
    const QSize extent = zrgui::getDefGUITextExtent(text, painter.device());
    const QRect rect = screenRect();
    // Left of the field's buttons: at the very corner the badge hid a combo's arrow or the calendar button.
    const int right = rect.right() + 1 - buttonsWidth;
    // With the right edge at 200, buttons 38 wide and a text 10 wide, the badge covers 152 to 161.
    // The intersection keeps it inside a field smaller than the text.
    const QRect badge = QRect(right - extent.width(), rect.top(), extent.width(), extent.height()) & rect;
    painter.save();
    painter.fillRect(badge, Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(getFont());
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void FieldCtrl::drawEditFieldMock(QPainter& painter, int currentTool) const
{
    // Painted from back to front: the mock-up fills the background, so it must come before the
    // name, the badge and the handles.
    drawEditMock(painter, screenRect());
    drawName(painter, true);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter);
    drawSelectionHandles(painter);
}

void FieldCtrl::drawEditMock(QPainter& painter, const QRect& rect) const
{
    QStyle* style = getTheme();
    // A style is returned only when there is a parent, so this test also covers the uses of
    // m_pParent below, here and in the other mock-ups.
    if (style == nullptr)
        return;
    QStyleOptionFrame option;
    option.rect = rect;
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    option.palette = m_pParent->palette();
    painter.fillRect(rect, option.palette.base());
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, m_pParent);
}

void FieldCtrl::drawComboMock(QPainter& painter, const QRect& rect) const
{
    QStyle* style = getTheme();
    if (style == nullptr)
        return;
    QStyleOptionComboBox option;
    option.rect = rect;
    option.state = QStyle::State_Enabled;
    option.editable = true;
    option.frame = true;
    option.palette = m_pParent->palette();
    option.subControls = QStyle::SC_All;
    style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, m_pParent);
}

int FieldCtrl::comboArrowWidth(const QRect& rect) const
{
    QStyle* style = getTheme();
    if (style == nullptr)
        return 0;
    QStyleOptionComboBox option;
    option.rect = rect;
    option.editable = true;
    option.frame = true;
    // Measured from the arrow's left side to the outer right edge, so a frame beyond the arrow
    // counts too. In a rectangle 100 wide from 0, an arrow starting at 82 gives 18.
    return rect.right() + 1 - style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_pParent).left();
}

int FieldCtrl::dateTimeButtonsWidth(const QRect& rect) const
{
    const int h = rect.height();
    if (m_Field.type() == dataengine::TYPE_DATE)
        return h;
    // The calendar button is a square as wide as the field is high. For a field 20 high and an
    // arrow 18 wide the result is 38, the room the tab-order badge must leave free.
    return h + comboArrowWidth(timeMockRect(rect));
}

void FieldCtrl::drawButtonMock(QPainter& painter, const QRect& rect, const QString& caption) const
{
    QStyle* style = getTheme();
    if (style == nullptr)
        return;
    QStyleOptionButton option;
    option.rect = rect;
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.palette = m_pParent->palette();
    option.text = caption;
    style->drawControl(QStyle::CE_PushButton, &option, &painter, m_pParent);
}

void FieldCtrl::drawDateTimeMock(QPainter& painter, const QRect& rect) const
{
    const int h = rect.height();
    const int right = rect.left() + rect.width();
    // A date gets one edit up to the button. A date/time is split: for left 10, width 200 and
    // height 20 the edit covers 10 to 109, the time combo 110 to 189 and the button 190 to 209.
    if (m_Field.type() == dataengine::TYPE_DATE) {
        drawEditMock(painter, QRect(QPoint(rect.left(), rect.top()), QPoint(right - h - 1, rect.bottom())));
    } else {
        const QRect time = timeMockRect(rect);
        drawEditMock(painter, QRect(QPoint(rect.left(), rect.top()), QPoint(time.left() - 1, rect.bottom())));
        drawComboMock(painter, time);
    }
    const QRect button(right - h, rect.top(), h, h);
    drawButtonMock(painter, button, QString());
    zrgui::ZRDateTimeCtrl::ZRDateTimeCtrlBtn::drawCalendar(&painter, button, false);
}

bool compareFieldTops(const FieldCtrl* a, const FieldCtrl* b)
{
    // Strictly less, as std::sort demands of a comparison: fields with equal tops must not each
    // come before the other.
    return a->getRect().top < b->getRect().top;
}

bool compareFieldRights(const FieldCtrl* a, const FieldCtrl* b)
{
    return a->getRect().right < b->getRect().right;
}

} // namespace dataview
