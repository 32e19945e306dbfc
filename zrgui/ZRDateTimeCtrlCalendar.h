#pragma once
// A month calendar shown as a popup window. A click outside it closes it through the listener and reaches
// no other window; the status bar opens one for itself, the date/time control for its date edit.
#include "platform/SystemTime.h"

#include <QCalendarWidget>

namespace zrgui {

class ZRDateTimeCtrlCalendarListener;

class ZRDateTimeCtrlCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    // Which corner of the popup the given point is.
    enum OriginPtEnum { ORIGIN_BOTTOM_LEFT = 1, ORIGIN_TOP_LEFT = 2 };

    explicit ZRDateTimeCtrlCalendar(ZRDateTimeCtrlCalendarListener* listener);

    // Opens the popup with the date selected (today when it is no real date); point in screen coordinates.
    // Any origin other than ORIGIN_BOTTOM_LEFT opens it downward.
    void create(QWidget* owner, const QPoint& point, const SYSTEMTIME& date, OriginPtEnum origin);
    // Closes the popup; false when it was not open.
    bool destroy();

    // The selected day at midnight; false when none is selected.
    bool getCurSel(SYSTEMTIME& day) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void notifyListener(bool picked);

    ZRDateTimeCtrlCalendarListener* m_pListener;
    bool m_bOpen = false;
};

} // namespace zrgui
