/*
 * Builds the child controls for the parts asked for and turns their texts into one value and back
 * through the masks. The children exist only after create(), and a part not asked for leaves its
 * pointer null. setWindowText accepts only text that parses, while getWindowText hands out
 * whatever stands in the children, valid or not. m_pCalendar is set just while the month calendar
 * is open, which makes the button open and close it in turn.
 */
#include "zrgui/ZRDateTimeCtrl.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "zrgui/ZRDateTimeCtrlCalendar.h"
#include "zrgui/ZREditCtrl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace zrgui {

namespace {

QString toQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A mask that is empty or not a mask reads nothing, like a text that does not fit.
bool parses(const std::wstring& text, const std::wstring& mask, SYSTEMTIME* time)
{
    if (mask.empty())
        return false;
    try {
        return zrcommon::parseDateTime(text, mask, time);
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

} // namespace

ZRDateTimeCtrl::Layout ZRDateTimeCtrl::computeLayout(int parts, int width, int height, int timeWidth)
{
    Layout layout;
    const bool date = (parts & DATE_PART) != 0;
    const bool time = (parts & TIME_PART) != 0;
    if (date && time) {
        // The time gives up no digit to an even split: the date is cut first (at 150 pixels "14:30:00" read
        // "4:30:00").
        const int share = std::max((width - height) * 50 / 100, 0);
        // For width 150, height 20 and a time of 80, the share is 65 but the date gets 50 and the
        // time its 80. A time of 40 would leave the date 90, which is cut to 65, and the time gets
        // the other 65. The share is kept at 0 or more because std::clamp needs an upper bound not
        // below the lower one.
        const int dateWidth = std::clamp(width - height - timeWidth, 0, share);
        layout.dateEdit = QRect(0, 0, dateWidth, height);
        layout.timeCombo = QRect(dateWidth, 0, width - dateWidth - height, height);
    } else if (date) {
        layout.dateEdit = QRect(0, 0, width - height, height);
    } else if (time) {
        layout.timeCombo = QRect(0, 0, width, height);
    }
    if (date)
        layout.button = QRect(width - height, 0, height, height);
    return layout;
}

std::vector<std::wstring> ZRDateTimeCtrl::buildTimeList(const std::wstring& timeMask)
{
    SYSTEMTIME time = zrcommon::getCurrentTime();
    time.wSecond = 0;
    time.wMilliseconds = 0;
    std::vector<std::wstring> texts;
    // Quarter 37, for example, is hour 9 and minute 1 * 15, so 9:15. The seconds were zeroed
    // above, so a mask that shows them lists full minutes.
    for (int quarter = 0; quarter < 96; ++quarter) {
        time.wHour = static_cast<std::uint16_t>(quarter / 4);
        time.wMinute = static_cast<std::uint16_t>(quarter % 4 * 15);
        texts.push_back(zrcommon::formatDateTime(timeMask, time));
    }
    return texts;
}

ZRDateTimeCtrl::ZRDateTimeCtrl(const std::wstring& dateMask, const std::wstring& timeMask, const wchar_t& separator,
                               int parts)
    : m_sDateMask(dateMask), m_sTimeMask(timeMask), m_cSeparator(separator), m_nParts(parts)
{
}

ZRDateTimeCtrl::~ZRDateTimeCtrl()
{
    // Set only if the calendar is still open; onCalendarClicked clears the pointer when it closes
    // one.
    if (m_pCalendar)
        m_pCalendar->destroy();
}

void ZRDateTimeCtrl::create(QWidget* parent, const QRect& rect)
{
    setParent(parent);
    setGeometry(rect);
    QWidget* previous = nullptr;
    // Tab order follows the order of these calls. The first child has none before it and is only
    // remembered.
    const auto chain = [&previous](QWidget* child) {
        if (previous)
            setTabOrder(previous, child);
        previous = child;
    };
    if (m_nParts & DATE_PART) {
        m_pDateEdit = new ZREditCtrl(this);
        // textChanged also fires when code sets the text, so a date from the calendar or from
        // setWindowText is reported too.
        connect(m_pDateEdit, &QLineEdit::textChanged, this, &ZRDateTimeCtrl::dateEditChanged);
        chain(m_pDateEdit);
    }
    if (m_nParts & TIME_PART) {
        m_pTimeCombo = new QComboBox(this);
        m_pTimeCombo->setEditable(true);
        m_pTimeCombo->setInsertPolicy(QComboBox::NoInsert);
        // A typed time stays as typed: no completion from the list.
        m_pTimeCombo->setCompleter(nullptr);
        // textEdited fires for typing only, so a time set by code is not reported through this
        // signal.
        connect(m_pTimeCombo->lineEdit(), &QLineEdit::textEdited, this, &ZRDateTimeCtrl::timeEditChanged);
        connect(m_pTimeCombo, &QComboBox::currentIndexChanged, this, &ZRDateTimeCtrl::timeSelectionChanged);
        // The view's parent is the popup that holds the list; eventFilter waits for it to hide.
        m_pTimeCombo->view()->parentWidget()->installEventFilter(this);
        fillTimeCombo();
        chain(m_pTimeCombo);
    }
    if (m_nParts & DATE_PART) {
        m_pButton = new ZRDateTimeCtrlBtn(this);
        chain(m_pButton);
    }
    // Tab reaches the children only; focus given to the control goes on to its date edit.
    setFocusPolicy(Qt::NoFocus);
    placeChildren();
    show();
}

void ZRDateTimeCtrl::placeChildren()
{
    // The combo's own measure of its widest time, in its font.
    const int timeWidth = m_pTimeCombo ? m_pTimeCombo->sizeHint().width() : 0;
    const Layout layout = computeLayout(m_nParts, width(), height(), timeWidth);
    if (m_pDateEdit)
        m_pDateEdit->setGeometry(layout.dateEdit);
    if (m_pTimeCombo)
        m_pTimeCombo->setGeometry(layout.timeCombo);
    if (m_pButton)
        m_pButton->setGeometry(layout.button);
}

void ZRDateTimeCtrl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The database's controls font comes after the control was placed, and with it the time's width.
    if (event->type() == QEvent::FontChange)
        placeChildren();
}

void ZRDateTimeCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Passing the reason on lets the edit act as if focused directly, such as selecting its text
    // after Tab. Without a date part the focus stays here.
    if (m_pDateEdit)
        m_pDateEdit->setFocus(event->reason());
}

void ZRDateTimeCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

// Joins in the same order as getWindowText, so a value with both parts filled in can be given back
// to setWindowText.
std::wstring ZRDateTimeCtrl::getMask() const
{
    const bool date = (m_nParts & DATE_PART) != 0;
    const bool time = (m_nParts & TIME_PART) != 0;
    if (date && time)
        return m_sDateMask + m_cSeparator + m_sTimeMask;
    if (date)
        return m_sDateMask;
    if (time)
        return m_sTimeMask;
    return std::wstring();
}

std::wstring ZRDateTimeCtrl::getWindowText() const
{
    std::wstring text;
    if (m_pDateEdit)
        text = m_pDateEdit->text().toStdWString();
    if (m_pTimeCombo) {
        const std::wstring time = m_pTimeCombo->currentText().toStdWString();
        // An empty date gives the time alone, without separator. A date with an empty time still
        // ends in the separator.
        if (text.empty())
            text = time;
        else
            text += m_cSeparator + time;
    }
    return text;
}

void ZRDateTimeCtrl::setWindowText(const std::wstring& text)
{
    SYSTEMTIME time;
    if (!parses(text, getMask(), &time))
        return;
    // The time goes in first, without timeEditChanged. When the date's setText then sends
    // dateEditChanged, a receiver that reads the value finds both parts new.
    if (m_pTimeCombo)
        m_pTimeCombo->setEditText(toQString(zrcommon::formatDateTime(m_sTimeMask, time)));
    if (m_pDateEdit)
        m_pDateEdit->setText(toQString(zrcommon::formatDateTime(m_sDateMask, time)));
}

void ZRDateTimeCtrl::fillTimeCombo()
{
    // The first item added to an empty combo box becomes the current one, so the choice has to be
    // undone after the loop.
    for (const std::wstring& text : buildTimeList(m_sTimeMask))
        m_pTimeCombo->addItem(toQString(text));
    // The list offers times; none is chosen until the user or a value picks one.
    m_pTimeCombo->setCurrentIndex(-1);
    m_pTimeCombo->setEditText(QString());
}

void ZRDateTimeCtrl::onButtonClicked()
{
    // A click while the calendar is open closes it and takes no day.
    if (m_pCalendar) {
        onCalendarClicked(false);
        return;
    }
    SYSTEMTIME date;
    // An empty or unreadable date opens the calendar on today.
    if (!m_pDateEdit || !parses(m_pDateEdit->text().toStdWString(), m_sDateMask, &date))
        date = zrcommon::getCurrentTime();
    m_pCalendar = new ZRDateTimeCtrlCalendar(this);
    const QPoint corner = m_pButton->mapToGlobal(QPoint(m_pButton->width(), m_pButton->height()));
    m_pCalendar->create(this, corner, date, ZRDateTimeCtrlCalendar::ORIGIN_TOP_LEFT);
}

void ZRDateTimeCtrl::onCalendarClicked(bool picked)
{
    if (!m_pCalendar)
        return;
    if (picked) {
        SYSTEMTIME day;
        // With no day selected the calendar stays open, as this leaves before it is taken down.
        if (!m_pCalendar->getCurSel(day))
            return;
        if (m_pDateEdit)
            m_pDateEdit->setText(toQString(zrcommon::formatDateTime(m_sDateMask, day)));
        // Only an empty time is filled in; one already typed or chosen survives the pick of
        // another day.
        if (m_pTimeCombo && m_pTimeCombo->currentText().isEmpty())
            m_pTimeCombo->setEditText(toQString(zrcommon::formatDateTime(m_sTimeMask, day)));
    }
    // The popup may be the sender of this call: it goes once its event is done.
    ZRDateTimeCtrlCalendar* calendar = std::exchange(m_pCalendar, nullptr);
    // The member is already null here, so a call that comes back in during destroy() ends at the
    // first test.
    calendar->destroy();
    calendar->deleteLater();
}

bool ZRDateTimeCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Hiding covers both ways out of the list, with a time chosen or without. The event is only
    // watched and goes on to the base class.
    if (event->type() == QEvent::Hide && m_pTimeCombo && watched == m_pTimeCombo->view()->parentWidget())
        emit timeListClosed();
    return QWidget::eventFilter(watched, event);
}

} // namespace zrgui
