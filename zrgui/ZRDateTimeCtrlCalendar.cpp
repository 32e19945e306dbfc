/*
 * Shows a month calendar as a popup and turns what happens to it into calls on the listener: true
 * for a picked day, false for a press outside or a close by Qt. m_bOpen gates these calls:
 * create() sets it, destroy() clears it, and notifyListener() is silent while it is false.
 */
#include "zrgui/ZRDateTimeCtrlCalendar.h"

#include "zrgui/ZRDateTimeCtrlCalendarListener.h"

#include <QMouseEvent>

namespace zrgui {

ZRDateTimeCtrlCalendar::ZRDateTimeCtrlCalendar(ZRDateTimeCtrlCalendarListener* listener) : m_pListener(listener)
{
    // One user action can raise both signals, as a double click does; once the listener has
    // destroyed the popup on the first, the second is not reported.
    connect(this, &QCalendarWidget::clicked, this, [this] { notifyListener(true); });
    connect(this, &QCalendarWidget::activated, this, [this] { notifyListener(true); });
}

void ZRDateTimeCtrlCalendar::create(QWidget* owner, const QPoint& point, const SYSTEMTIME& date, OriginPtEnum origin)
{
    setParent(owner, Qt::Popup);
    // The press that closes the popup from outside must not go on to the window under the pointer.
    setAttribute(Qt::WA_NoMouseReplay);
    const QDate day(date.wYear, date.wMonth, date.wDay);
    if (day.isValid())
        setSelectedDate(day);
    const QSize size = sizeHint();
    // Screen y grows downward: a bottom-left point at y 500 and a height of 200 put the top at
    // 300.
    const int y = origin == ORIGIN_BOTTOM_LEFT ? point.y() - size.height() : point.y();
    setGeometry(QRect(QPoint(point.x(), y), size));
    m_bOpen = true;
    show();
    setFocus();
}

bool ZRDateTimeCtrlCalendar::destroy()
{
    if (!m_bOpen)
        return false;
    // Cleared before hide(), which runs hideEvent(); otherwise the listener would be told of a
    // close it asked for itself.
    m_bOpen = false;
    hide();
    return true;
}

bool ZRDateTimeCtrlCalendar::getCurSel(SYSTEMTIME& day) const
{
    const QDate selected = selectedDate();
    if (!selected.isValid())
        return false;
    day = SYSTEMTIME();
    day.wYear = static_cast<std::uint16_t>(selected.year());
    day.wMonth = static_cast<std::uint16_t>(selected.month());
    day.wDay = static_cast<std::uint16_t>(selected.day());
    // Qt counts Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6: only 7 changes, to 0.
    day.wDayOfWeek = static_cast<std::uint16_t>(selected.dayOfWeek() % 7);
    return true;
}

void ZRDateTimeCtrlCalendar::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        QCalendarWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    notifyListener(false);
}

void ZRDateTimeCtrlCalendar::hideEvent(QHideEvent* event)
{
    QCalendarWidget::hideEvent(event);
    // Qt closed the popup itself (Escape, another window taking over): the listener learns of it as of a
    // click outside.
    notifyListener(false);
}

void ZRDateTimeCtrlCalendar::notifyListener(bool picked)
{
    if (!m_bOpen)
        return;
    if (m_pListener)
        m_pListener->onCalendarClicked(picked);
    else if (!picked)
        destroy();
}

} // namespace zrgui
