#pragma once
// The input for a date, a time of day or both: a date edit with a calendar button that opens a month
// calendar, and an editable list of the times of day in steps of 15 minutes. The value goes in and out as
// text in the date/time masks, date and time joined by the separator.
#include "zrgui/ZRDateTimeCtrlCalendarListener.h"

#include <QRect>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

namespace zrgui {

class ZRDateTimeCtrlCalendar;

class ZRDateTimeCtrl : public QWidget, public ZRDateTimeCtrlCalendarListener {
    Q_OBJECT
public:
    enum PartFlags { DATE_PART = 1, TIME_PART = 2 };

    // The calendar button: a combo box's drop-down button with the calendar picture on it.
    class ZRDateTimeCtrlBtn : public QToolButton {
    public:
        explicit ZRDateTimeCtrlBtn(ZRDateTimeCtrl* owner);
        // The calendar picture (bitmap 2000, or 2001 when disabled) at its own size, centred in the
        // rectangle; also drawn by the form designer's mock-ups.
        static void drawCalendar(QPainter* painter, const QRect& rect, bool disabled);

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    // Where the children go in a client area of the given size (empty for a part not shown). Date and time
    // share the width left of the button equally, but the time takes the width it needs to show its mask
    // from the date's share.
    struct Layout {
        QRect dateEdit;
        QRect timeCombo;
        QRect button;
    };
    static Layout computeLayout(int parts, int width, int height, int timeWidth);

    // The 96 times of day from midnight to 23:45 in the time mask's form, on today's date. Counted on the
    // clock face, not on elapsed time, so that a day with a daylight-saving change lists the same times.
    static std::vector<std::wstring> buildTimeList(const std::wstring& timeMask);

    ZRDateTimeCtrl(const std::wstring& dateMask, const std::wstring& timeMask, const wchar_t& separator, int parts);
    ~ZRDateTimeCtrl() override;

    // Makes the children for the parts present: date edit, time combo, button, in this tab order.
    void create(QWidget* parent, const QRect& rect);

    // Date text, then the separator and the time text; with one part only its text.
    std::wstring getWindowText() const;
    // Shows a value given in the full mask; a text that does not fit it changes nothing.
    void setWindowText(const std::wstring& text);

signals:
    // The children's changes, for the classes built on this control.
    void dateEditChanged();
    void timeEditChanged();
    void timeSelectionChanged();
    void timeListClosed();

protected:
    void onCalendarClicked(bool picked) override;
    std::wstring getMask() const;
    void fillTimeCombo();
    void onButtonClicked();

    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeChildren();

    std::wstring m_sDateMask;
    std::wstring m_sTimeMask;
    wchar_t m_cSeparator;
    int m_nParts;

    QLineEdit* m_pDateEdit = nullptr;
    QComboBox* m_pTimeCombo = nullptr;
    ZRDateTimeCtrlBtn* m_pButton = nullptr;
    ZRDateTimeCtrlCalendar* m_pCalendar = nullptr;
};

} // namespace zrgui
