/*
 * Paints the date/time control's button: the style's command-button panel, a focus frame when
 * focused, and a calendar picture on top. Clicks go straight to the owning control, which is also
 * the Qt parent and so deletes the button.
 */
#include "zrgui/ZRDateTimeCtrl.h"

#include "zrgui/ZRResources.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zrgui {

namespace {

constexpr unsigned kCalendarBitmap = 2000;
constexpr unsigned kDisabledCalendarBitmap = 2001;

} // namespace

ZRDateTimeCtrl::ZRDateTimeCtrlBtn::ZRDateTimeCtrlBtn(ZRDateTimeCtrl* owner) : QToolButton(owner)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, owner, &ZRDateTimeCtrl::onButtonClicked);
}

void ZRDateTimeCtrl::ZRDateTimeCtrlBtn::drawCalendar(QPainter* painter, const QRect& rect, bool disabled)
{
    const QImage picture = ZRResources::loadBitmap(disabled ? kDisabledCalendarBitmap : kCalendarBitmap);
    if (picture.isNull())
        return;
    // Left plus width lies one past the last pixel, unlike QRect::right(), so halving gives the
    // true middle: a button 20 wide at 0 and a picture 16 wide give x = 20 / 2 - 16 / 2 = 2.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    painter->drawImage(QPoint((rect.left() + right) / 2 - picture.width() / 2, (rect.top() + bottom) / 2 - picture.height() / 2),
                       picture);
}

void ZRDateTimeCtrl::ZRDateTimeCtrlBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    drawCalendar(&painter, rect(), !isEnabled());
}

} // namespace zrgui
