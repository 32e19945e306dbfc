/*
 * Shows and edits an alarm value with a group of child windows: periodicity, start, week days, an
 * active box and the computed next launch. createWindows builds them, loadValue fills them from
 * the field, and storeValue reads them back through readAlarm and writes the field. Between the
 * two, each change the user makes ends in refresh, which reads the windows again, recomputes the
 * next launch and enables what applies, without touching the field. Null window pointers mean the
 * windows do not exist. draw paints look-alikes from the same computeLayout that places the real
 * windows.
 */
#include "dataview/AlarmFieldCtrl.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "dataengine/ValidationException.h"
#include "dataview/DDButton.h"
#include "dataview/DDComboBox.h"
#include "dataview/DDDateTimeCtrl.h"
#include "dataview/DDToggleButton.h"
#include "dataview/DataDialog.h"
#include "platform/Format.h"
#include "zrgui/ZRCtrlDrawingTools.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace dataview {

namespace {

const QString activeCaption = QStringLiteral("Is active");
constexpr unsigned NO_CONTROL_ID = 0xFFFF;

QString weekDayCaption(int day)
{
    // Two letters have to do, since each button gets only one WEEK_DAYS-th of the field's width.
    // The day is the same zero-based index that m_WeekDays and the bits of the alarm's weekdays
    // use.
    return QString::fromStdWString(zrcommon::weekDayNames.at(std::size_t(day)).substr(0, 2));
}

} // namespace

AlarmFieldCtrl::Layout AlarmFieldCtrl::computeLayout(const QRect& field)
{
    const int left = field.left();
    const int top = field.top();
    const int width = field.width();
    // Four equal rows, at least one pixel high even in a very flat field. A height of 102 gives
    // rows of 25 and leaves two pixels unused at the bottom.
    const int h = std::max(1, field.height() / 4);
    Layout layout;
    // A Qt combo box shows its list as a popup of its own, so the closed box is one row high.
    layout.periodicity = QRect(left, top, width, h);
    layout.itemHeight = std::max(1, h - 6);
    layout.start = QRect(left, top + h, width, h);
    const int w = width / WEEK_DAYS;
    // Splits the pixels lost in the division between both sides: with seven days and a width of
    // 200, each button is 28 wide, 4 pixels remain, and the row starts 2 from the left.
    const int first = left + (width - WEEK_DAYS * w) / 2;
    for (int day = 0; day < WEEK_DAYS; ++day)
        layout.weekDays.at(std::size_t(day)) = QRect(first + day * w, top + 2 * h, w, h);
    layout.active = QRect(left, top + 3 * h, width / 2, h);
    // Takes the odd pixel, so that the two halves fill the row: a width of 201 is split into 100
    // and 101.
    layout.nextLaunch = QRect(left + width / 2, top + 3 * h, width - width / 2, h);
    return layout;
}

AlarmFieldCtrl::AlarmFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode)
    : FieldCtrl(std::move(field), parent, designMode)
{
    // Done after the base constructor, so the flag ends up cleared whatever that constructor set.
    m_nFlags &= ~FLAG_RESIZABLE;
}

void AlarmFieldCtrl::createWindows()
{
    QWidget* parent = m_pParent->getClientWindow();
    m_pPeriodicity = new DDComboBox(this, parent);
    m_pPeriodicity->setEditable(false);
    // The order matters: an entry's place in the list is stored as the alarm's periodicity and
    // used to select the entry again.
    for (const std::wstring& name : dataengine::Alarm::getPeriodicityNames())
        m_pPeriodicity->addItem(QString::fromStdWString(name));
    prepareWindow(m_pPeriodicity);

    const std::shared_ptr<const dataengine::Properties> properties = dataengine::getProperties();
    // The space is the same separator that loadValue writes between the date and the time.
    m_pStart = new DDDateTimeCtrl(this, properties->getDateMask(), properties->getTimeMask(), L' ');
    m_pStart->create(parent, QRect());

    for (int day = 0; day < WEEK_DAYS; ++day) {
        auto* button = new DDToggleButton(this, parent);
        button->create(weekDayCaption(day), parent, NO_CONTROL_ID);
        m_WeekDays.at(std::size_t(day)) = button;
    }

    m_pActive = new DDButton(this, activeCaption, parent);
    prepareWindow(m_pActive);

    // Only shows a computed text, so it is disabled and takes no focus.
    m_pNextLaunch = new QLineEdit(parent);
    m_pNextLaunch->setAlignment(Qt::AlignRight);
    m_pNextLaunch->setEnabled(false);
    m_pNextLaunch->setFocusPolicy(Qt::NoFocus);
    m_pNextLaunch->show();
}

void AlarmFieldCtrl::layoutWindows()
{
    // createWindows makes all the windows together, so one pointer tells whether there is anything
    // to place.
    if (m_bDesignMode || m_pPeriodicity == nullptr)
        return;
    const Layout layout = computeLayout(screenRect());
    m_pPeriodicity->setGeometry(layout.periodicity);
    // The entry height follows the field's height, so it is set again at every layout.
    for (int i = 0; i < m_pPeriodicity->count(); ++i)
        m_pPeriodicity->setItemData(i, QSize(0, layout.itemHeight), Qt::SizeHintRole);
    m_pStart->setGeometry(layout.start);
    for (int day = 0; day < WEEK_DAYS; ++day)
        m_WeekDays.at(std::size_t(day))->setGeometry(layout.weekDays.at(std::size_t(day)));
    m_pActive->setGeometry(layout.active);
    m_pNextLaunch->setGeometry(layout.nextLaunch);
}

void AlarmFieldCtrl::destroyWindows()
{
    // The windows go later; whatever they still report must not reach this control.
    if (m_pPeriodicity != nullptr)
        m_pPeriodicity->detach();
    if (m_pStart != nullptr)
        m_pStart->detach();
    if (m_pActive != nullptr)
        m_pActive->detach();
    destroyWindow(m_pPeriodicity);
    destroyWindow(m_pStart);
    for (DDToggleButton*& button : m_WeekDays) {
        if (button != nullptr)
            button->detach();
        destroyWindow(button);
        button = nullptr;
    }
    destroyWindow(m_pActive);
    destroyWindow(m_pNextLaunch);
    // The other methods take a null pointer as the sign that the windows are gone, so a late event
    // or a store after this does nothing.
    m_pPeriodicity = nullptr;
    m_pStart = nullptr;
    m_pActive = nullptr;
    m_pNextLaunch = nullptr;
}

// Builds an alarm from what the windows show. With noCheck an unreadable start counts as all zeros
// and a weekly alarm may lack days; without it both cases throw.
dataengine::Alarm AlarmFieldCtrl::readAlarm(bool noCheck) const
{
    SYSTEMTIME start{};
    bool parsed = false;
    try {
        parsed = zrcommon::parseDateTime(m_pStart->getWindowText(),
                                         dataengine::getProperties()->getDateTimeMask(), &start);
    } catch (dataengine::ValidationException&) {
        throw;
    } catch (zrcommon::ZRException&) {
        // A database without a date-time mask: nothing can be read, and the user cannot mend that here.
        start = SYSTEMTIME{};
        // Counts as parsed, so that the error below is not raised even when checking is on.
        parsed = true;
    }
    if (!parsed) {
        if (!noCheck)
            throw dataengine::ValidationException(L"Either date and/or time value is incorrect!");
        // Clears whatever the failed parse may have left in the date.
        start = SYSTEMTIME{};
    }
    int weekDays = 0;
    for (int day = 0; day < WEEK_DAYS; ++day) {
        if (m_WeekDays.at(std::size_t(day))->getCheck())
            weekDays |= 1 << day;
    }
    // Qt reports -1 when nothing is selected; that is read as the first periodicity.
    const int periodicity = std::max(0, m_pPeriodicity->currentIndex());
    const bool active = m_pActive->isChecked();
    // The engine turns off an alarm that has no next launch (a weekly one without days among them), so
    // the rule asks the check box.
    if (!noCheck && active && periodicity == dataengine::Alarm::PERIOD_WEEKDAYS && weekDays == 0)
        throw dataengine::ValidationException(zrplatform::formatString(
            L"At least one button representing week day must be selected in control '%s'.", m_Field.name().c_str()));
    return dataengine::Alarm(start, periodicity, weekDays, active);
}

void AlarmFieldCtrl::storeValue(bool noCheck)
{
    if (m_bDesignMode || m_pStart == nullptr)
        return;
    try {
        setValueFrom(readAlarm(noCheck).toString(), noCheck, m_pStart);
    } catch (dataengine::ValidationException& e) {
        // readAlarm throws without naming a window; the exception is caught by reference so that
        // the one thrown on carries it.
        e.control = m_pStart;
        throw;
    }
    refresh();
}

void AlarmFieldCtrl::loadValue()
{
    if (m_bDesignMode || m_pStart == nullptr)
        return;
    const dataengine::Alarm alarm(m_Field.getValue());
    m_pStart->setWindowText(alarm.getStartDateText() + L" " + alarm.getStartTimeText());
    m_pPeriodicity->setCurrentIndex(alarm.periodicity);
    if (alarm.active) {
        const bool days = alarm.periodicity == dataengine::Alarm::PERIOD_WEEKDAYS;
        for (DDToggleButton* button : m_WeekDays) {
            button->setEnabled(days);
            if (!days)
                button->setCheck(false);
        }
    }
    // Set after the periodicity and the loop above, since both that loop and a refresh clear the
    // buttons when days do not apply.
    for (int day = 0; day < WEEK_DAYS; ++day)
        m_WeekDays.at(std::size_t(day))->setCheck((alarm.weekdays & (1 << day)) != 0);
    m_pActive->setChecked(alarm.active);
    m_pNextLaunch->setText(alarm.active ? QString::fromStdWString(alarm.getNextLaunchText()) : QString());
    // Comes last because refresh reads the alarm back from the windows, which must all show the
    // new value by then.
    refresh();
}

void AlarmFieldCtrl::refresh()
{
    // A time-list choice reported after the windows went finds nothing to refresh.
    if (m_pStart == nullptr)
        return;
    // Read without checks, because this runs while the user is still typing and a half-entered
    // date must not raise an error.
    dataengine::Alarm alarm = readAlarm(true);
    alarm.computeNextLaunch();
    // The windows follow the check box: a weekly alarm still without days must let the user choose them.
    const bool active = m_pActive->isChecked();
    m_pStart->setEnabled(active);
    m_pPeriodicity->setEnabled(active);
    const bool days = active && alarm.periodicity == dataengine::Alarm::PERIOD_WEEKDAYS;
    for (DDToggleButton* button : m_WeekDays) {
        button->setEnabled(days);
        // Days that do not apply are cleared, not just greyed out, so switching the alarm off or
        // choosing another periodicity forgets them.
        if (!days)
            button->setCheck(false);
    }
    // Asks the computed alarm and not the check box: a weekly alarm without days shows no next
    // launch while its windows stay enabled.
    const QString text = alarm.active ? QString::fromStdWString(alarm.getNextLaunchText()) : QString();
    if (m_pNextLaunch->text() != text)
        m_pNextLaunch->setText(text);
}

QWidget* AlarmFieldCtrl::getFocusWindow()
{
    if (m_pActive == nullptr)
        return nullptr;
    // While the alarm is off, refresh keeps the periodicity list disabled, so the check box is the
    // window that can take the focus.
    if (m_pActive->isChecked())
        return m_pPeriodicity;
    return m_pActive;
}

void AlarmFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    const Layout layout = computeLayout(screenRect());
    painter.setPen(QPen(Qt::black, 1));
    drawComboMock(painter, layout.periodicity);
    drawDateTimeMock(painter, layout.start);
    painter.setFont(m_pParent->font());
    for (int day = 0; day < WEEK_DAYS; ++day)
        drawButtonMock(painter, layout.weekDays.at(std::size_t(day)), weekDayCaption(day));
    zrgui::ZRCtrlDrawingTools::drawCheckBox(&painter, layout.active, activeCaption, m_pParent);
    drawName(painter, false);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter);
    // Drawn last, so that the look-alikes and the badge do not cover the handles.
    drawSelectionHandles(painter);
}

void AlarmFieldCtrl::onButtonClicked(QWidget*)
{
    // The sender does not matter, whether a week day or the active box, because refresh reads
    // every window again.
    refresh();
}

void AlarmFieldCtrl::onSelectionChanged(QWidget*)
{
    refresh();
}

void AlarmFieldCtrl::onDateTimeChanged(QWidget*)
{
    refresh();
}

} // namespace dataview
