/*
 * Walks through the due items with one index, m_nCurrent, which only moves forward. A button calls
 * run, which changes and saves the current item through applyToCurrent, steps on, and then either
 * shows the next item or accepts the dialog after the last one. Because a failed save is caught
 * per item, the walk continues past it.
 */
#include "shell/AlarmsDlg.h"

#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "dataengine/Alarm.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProductNames.h"
#include "zrgui/SimpleBrowser.h"
#include "zrgui/ZRMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using dataengine::Alarm;

AlarmsDlg::AlarmsDlg(std::vector<dataengine::Entity> items, const SYSTEMTIME& now, dataengine::Data& data,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_Now(now), m_Data(data)
{
    // Taken over, not copied: every item of a large database can be due at once.
    m_Items.reserve(items.size());
    // Only the Entity part is moved in; what UserEntity adds to it keeps its default values.
    for (dataengine::Entity& item : items) {
        dataengine::UserEntity taken;
        static_cast<dataengine::Entity&>(taken) = std::move(item);
        m_Items.push_back(std::move(taken));
    }
    setWindowModality(Qt::ApplicationModal);
    m_pBrowser = new zrgui::SimpleBrowser(this);
    m_pBrowser->Create(QRect(), this, 1025);
    m_pBrowser->setMinimumSize(420, 260);

    const char* const texts[3][2] = {
        {"Confirm", "Confirm all"}, {"Turn off", "Turn off all"}, {"Later", "All later"}};
    auto* buttons = new QGridLayout;
    for (int action = 0; action < 3; ++action) {
        for (int all = 0; all < 2; ++all) {
            auto* pushButton = new QPushButton(QString::fromLatin1(texts[action][all]), this);
            // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would
            // then press one of them.
            pushButton->setAutoDefault(false);
            buttons->addWidget(pushButton, all, action);
            // The loop counters are captured by value, since each button must keep its own pair
            // after the loops have ended.
            connect(pushButton, &QPushButton::clicked, this,
                    [this, action, all] { run(static_cast<Action>(action), all != 0); });
            m_pButtons[action][all] = pushButton;
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser, 1);
    layout->addLayout(buttons);
    // Enter and Escape must not end the dialog, whichever of its widgets has the focus.
    qApp->installEventFilter(this);
    // With no items there is no page to show; the first button press then finds index 0 at the end
    // and accepts the dialog.
    if (!m_Items.empty())
        showCurrent();
}

AlarmsDlg::~AlarmsDlg()
{
    qApp->removeEventFilter(this);
}

QPushButton* AlarmsDlg::button(Action action, bool all) const
{
    return m_pButtons[action][all ? 1 : 0];
}

void AlarmsDlg::showCurrent()
{
    m_pBrowser->Clear();
    m_pBrowser->Write(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><body> ")
                      + QString::fromStdWString(m_Items[m_nCurrent].toHtml()) + QStringLiteral("</body>"));
    // The index counts from 0 and the title from 1: index 1 of 3 items reads "2 alarm out of 3".
    setWindowTitle(QStringLiteral("%1 alarm out of %2").arg(m_nCurrent + 1).arg(m_Items.size()));
}

// With five items and index 2, "Later" handles item 2 and shows item 3, while "All later" handles
// items 2, 3 and 4 and closes the dialog. The range test inside the loop is what ends an "all"
// run.
void AlarmsDlg::run(Action action, bool all)
{
    do {
        if (m_nCurrent >= m_Items.size())
            break;
        applyToCurrent(action);
        ++m_nCurrent;
    } while (all);
    if (m_nCurrent < m_Items.size())
        showCurrent();
    else
        done(QDialog::Accepted);
}

void AlarmsDlg::applyToCurrent(Action action)
{
    const dataengine::UserEntity& item = m_Items[m_nCurrent];
    try {
        const int postponeMinutes = action == ACTION_LATER ? m_Data.getProperties()->alarm_postpone_period : 0;
        dataengine::Entity::FieldMap changed;
        for (const auto& [orderId, field] : item.fields) {
            if (field.type() != dataengine::TYPE_ALARM)
                continue;
            Alarm alarm(field.getValue());
            // Due is judged by the moment the items were collected, not by the present time, so an
            // alarm that falls due only while the dialog is open is left alone.
            if (!alarm.isDue(m_Now))
                continue;
            changeAlarm(alarm, action, postponeMinutes);
            // The new value goes into a copy of the field, which leaves the item in m_Items
            // untouched.
            dataengine::Field written = field;
            written.setValue(alarm.toString(), true);
            changed.emplace(orderId, written);
        }
        dataengine::UserEntity updated = item;
        updated.setFields(changed);
        m_Data.saveUserItem(updated, handle());
    } catch (const zrcommon::ZRException& error) {
        // One item that cannot be saved must not cost the user the others, nor end the program.
        zrgui::showMessageBox(this, QMessageBox::Critical, QString::fromStdWString(dataengine::getProductName()),
                              QString::fromStdWString(error.message));
    }
}

// Confirming moves a repeating alarm to its next launch and ends a one-time alarm, while turning
// off ends a repeating one too.
void AlarmsDlg::changeAlarm(Alarm& alarm, Action action, int postponeMinutes)
{
    switch (action) {
    case ACTION_CONFIRM:
        if (alarm.periodicity != Alarm::PERIOD_ONCE)
            alarm.computeNextLaunch();
        else
            alarm.active = false;
        break;
    case ACTION_TURN_OFF:
        alarm.remind = SYSTEMTIME{};
        alarm.active = false;
        break;
    case ACTION_LATER:
        // The delay counts from the button press, not from m_Now: with a period of 10 minutes, a
        // press at 14:05 reminds at 14:15, however long the dialog has been open.
        alarm.remind = zrcommon::getCurrentTime();
        zrcommon::addPeriod(alarm.remind, 0, 0, postponeMinutes, 0);
        break;
    }
}

// The filter is installed on the application and so sees the key presses of other windows too. The
// window() test limits it to this dialog's widgets, so a message box opened over it still answers
// to Enter and Escape.
bool AlarmsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && widget != nullptr
            && widget->window() == this)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AlarmsDlg::closeEvent(QCloseEvent* event)
{
    // Only the six buttons end the dialog (there is no close box; Alt+F4 lands here).
    event->ignore();
}
