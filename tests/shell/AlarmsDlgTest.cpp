// The alarms dialog on a real open database: what each button writes into the items' alarm fields, what it
// leaves alone, and how the dialog walks the items.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "dataengine/Alarm.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "platform/Clock.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/ProfileStore.h"
#include "shell/AlarmsDlg.h"
#include "shell/BrindleApp.h"
#include "shell/DataFrameData.h"
#include "shell/MainFrame.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SystemTimes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/SimpleBrowser.h"

using dataengine::Alarm;
using fwktest::makeSystemTime;

namespace {

// Order ids of the form's fields.
enum { NAME, FIRST_ALARM, SECOND_ALARM, NOT_DUE_ALARM, CODE };

// Cuts the time to the minute, so two times that differ only in seconds compare equal in the
// tests. A time whose year is 0, such as SYSTEMTIME{}, gives "none", which lets the tables state
// that a reminder is unset.
std::wstring minutes(const SYSTEMTIME& t)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return t.wYear == 0 ? L"none" : text;
}

// Gives every test a database of its own, a form with three alarm fields and a clock that stands
// still at `now`. A test stores items through storeItem(), clicks in a dialog and then reads the
// outcome back from the database with storedAlarm(), not from the dialog's copies.
class AlarmsDlgTest : public fwktest::GuiTest {
protected:
    // The members are built before this body runs, so the time zone is already in force when `now`
    // is converted from local time.
    AlarmsDlgTest()
    {
        const std::int64_t seconds = *zrplatform::secondsFromLocalTime(now);
        // The lambda holds the seconds by value, so the clock source keeps no pointer into the
        // fixture.
        zrplatform::Clock::setSource([seconds] { return seconds; });
        saveForm(data);
        dataengine::Properties properties = *data.getProperties();
        // Five minutes is where the 09:05 of the postponing tests comes from: `now` is 09:00.
        properties.setAlarmPostponePeriod(5);
        data.setProperties(properties);
    }
    // The clock source is shared by the whole process, so it must be reset here or the fixed time
    // would leak into later tests.
    ~AlarmsDlgTest() override { zrplatform::Clock::setSource(nullptr); }

    // Call this before storeItem(): it sets the form whose defid the items take and the database
    // that storeItem() and storedAlarm() use. A later call with another database redirects both.
    // The target is not owned and must outlive their use.
    void saveForm(dataengine::Data& target)
    {
        // The fields are added in the order of the enum at the top, because the tests use those
        // values as indexes into an item's fields. A field inserted here needs its enum value in
        // the same place.
        form = dataengine::Entity(L"Task");
        const zrplatform::RECT place{0, 0, 100, 20};
        form.addField(L"Name", dataengine::TYPE_TEXT, dataengine::REP_EDITBOX, dataengine::STYLE_DESCRIPTION, place,
                      false);
        for (const wchar_t* name : {L"Call", L"Visit", L"Renew"})
            form.addField(name, dataengine::TYPE_ALARM, dataengine::REP_ALARM, 0, place, false);
        // The unique style is what lets a test provoke a refused save by repeating a code. It also
        // forces every stored item to have a different one.
        form.addField(L"Code", dataengine::TYPE_TEXT, dataengine::REP_EDITBOX, dataengine::STYLE_UNIQUE, place, false);
        target.saveEntityDef(form);
        m_pTarget = &target;
    }

    // Due since the morning before `now`, with a reminder half an hour before `now`.
    static Alarm dueAlarm(int periodicity)
    {
        Alarm alarm;
        // The start and the next launch begin equal, so a test can tell which of them an action
        // moves: confirming a daily alarm advances next_launch to 18 March while start stays on
        // the 16th.
        alarm.start = alarm.next_launch = makeSystemTime(2026, 3, 16, 8, 0);
        alarm.remind = makeSystemTime(2026, 3, 17, 8, 30);
        alarm.periodicity = periodicity;
        alarm.weekdays = 0x3E; // Monday to Friday
        alarm.active = true;
        return alarm;
    }
    static Alarm notDueAlarm()
    {
        Alarm alarm = dueAlarm(Alarm::PERIOD_ONCE);
        alarm.start = alarm.next_launch = makeSystemTime(2026, 3, 20, 8, 0);
        // The reminder copied from dueAlarm() lies before `now`, so moving the launch to 20 March
        // is not enough; the reminder has to be cleared as well.
        alarm.remind = SYSTEMTIME{};
        return alarm;
    }

    // A stored item; the second alarm field only when given, and a code of its own unless one is given (two
    // empty codes clash).
    dataengine::Entity storeItem(const std::wstring& name, const Alarm& first, const Alarm* second = nullptr,
                                 const std::optional<std::wstring>& code = std::nullopt)
    {
        dataengine::UserEntity item;
        item.defid = form.defid;
        {
            // The scope makes the target's connection available while the fields are built from
            // the form, and ends before the item is saved.
            const dataengine::DatabaseScope scope(*m_pTarget->getConnection());
            item.updateFromDefinition(form, true);
        }
        item.fields.at(NAME).value = name;
        item.fields.at(FIRST_ALARM).value = first.toString();
        item.fields.at(SECOND_ALARM).value = second ? second->toString() : notDueAlarm().toString();
        item.fields.at(NOT_DUE_ALARM).value = notDueAlarm().toString();
        // The argument of value_or() is evaluated even when a code is given, so the counter rises
        // with each stored item. After one item with the code "A", the next one without a code
        // gets "code 2". Gaps do no harm, since the codes only have to differ.
        item.fields.at(CODE).value = code.value_or(L"code " + std::to_wstring(++m_nCodes));
        m_pTarget->saveUserItem(item, nullptr);
        // Reads the item back, so that the caller gets it as the database holds it and can compare
        // its field texts with a later read.
        return m_pTarget->getUserItem(item.id);
    }

    Alarm storedAlarm(int itemId, int orderId)
    {
        return Alarm(m_pTarget->getUserItem(itemId).fields.at(orderId).value);
    }

    void open(AlarmsDlg& dialog)
    {
        // show() returns at once, unlike exec(), so the test itself can go on to click the
        // buttons. The wait makes sure the window is really up before mouse events are sent to it.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // A Tuesday, one hour after the daily launch time of 08:00. It is declared before the zone and
    // the database, and the constructor's body uses all three.
    const SYSTEMTIME now = makeSystemTime(2026, 3, 17, 9, 0);
    fwktest::ScopedTimeZone zone{fwktest::kCentralEurope};
    dataengine::Data data{true};
    dataengine::Entity form;
    // The database that the items are stored in.
    dataengine::Data* m_pTarget = nullptr;
    int m_nCodes = 0;
};

TEST_F(AlarmsDlgTest, EachActionWritesWhatItPromisesForEveryPeriodicity)
{
    struct Case {
        int periodicity;
        AlarmsDlg::Action action;
        bool active;
        const wchar_t* nextLaunch;
        const wchar_t* remind;
    };
    // Confirming moves a repeating alarm to its first launch after `now`: the weekday alarm of
    // Monday the 16th skips Tuesday 08:00, already past at 09:00, and lands on Wednesday the 18th.
    // A one-time alarm has no next launch, so it goes inactive with its times kept. Turning off
    // clears the reminder and keeps next_launch; postponing changes the reminder alone, to 09:00
    // plus 5 minutes.
    const Case cases[] = {
        {Alarm::PERIOD_ONCE, AlarmsDlg::ACTION_CONFIRM, false, L"2026-03-16 08:00", L"2026-03-17 08:30"},
        {Alarm::PERIOD_DAILY, AlarmsDlg::ACTION_CONFIRM, true, L"2026-03-18 08:00", L"none"},
        {Alarm::PERIOD_WEEKDAYS, AlarmsDlg::ACTION_CONFIRM, true, L"2026-03-18 08:00", L"none"},
        {Alarm::PERIOD_MONTHLY, AlarmsDlg::ACTION_CONFIRM, true, L"2026-04-16 08:00", L"none"},
        {Alarm::PERIOD_YEARLY, AlarmsDlg::ACTION_CONFIRM, true, L"2027-03-16 08:00", L"none"},
        {Alarm::PERIOD_ONCE, AlarmsDlg::ACTION_TURN_OFF, false, L"2026-03-16 08:00", L"none"},
        {Alarm::PERIOD_DAILY, AlarmsDlg::ACTION_TURN_OFF, false, L"2026-03-16 08:00", L"none"},
        {Alarm::PERIOD_YEARLY, AlarmsDlg::ACTION_TURN_OFF, false, L"2026-03-16 08:00", L"none"},
        {Alarm::PERIOD_ONCE, AlarmsDlg::ACTION_LATER, true, L"2026-03-16 08:00", L"2026-03-17 09:05"},
        {Alarm::PERIOD_WEEKDAYS, AlarmsDlg::ACTION_LATER, true, L"2026-03-16 08:00", L"2026-03-17 09:05"},
        {Alarm::PERIOD_MONTHLY, AlarmsDlg::ACTION_LATER, true, L"2026-03-16 08:00", L"2026-03-17 09:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "periodicity " << c.periodicity << ", action " << c.action);
        const Alarm due = dueAlarm(c.periodicity);
        // Two due alarm fields: both change, and alike.
        const dataengine::Entity item = storeItem(L"Dentist", due, &due);
        // Each round hands the dialog just the item it stored, so the items left by earlier rounds
        // play no part.
        AlarmsDlg dialog({item}, now, data);
        open(dialog);
        // The second argument of button() picks between the button for the current item (false)
        // and the one for all items (true).
        QTest::mouseClick(dialog.button(c.action, false), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the only item ends the dialog";
        for (int orderId : {FIRST_ALARM, SECOND_ALARM}) {
            const Alarm stored = storedAlarm(item.id, orderId);
            EXPECT_EQ(stored.active, c.active);
            EXPECT_EQ(minutes(stored.next_launch), c.nextLaunch);
            EXPECT_EQ(minutes(stored.remind), c.remind);
            EXPECT_EQ(stored.periodicity, c.periodicity);
            EXPECT_EQ(minutes(stored.start), L"2026-03-16 08:00");
        }
    }
}

TEST_F(AlarmsDlgTest, TheItemChangedMessageNamesTheDialogAsItsOrigin)
{
    // The views learn of the save from the engine; the message says the dialog saved it.
    class Listener : public zrplatform::MessageWindow {
    public:
        zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                          zrplatform::LPARAM lParam) override
        {
            // wParam carries the id of the item and lParam the window handle of whoever saved it.
            if (message == zrplatform::WM_APP_ITEM_CHANGED)
                changes.emplace_back(static_cast<int>(wParam), reinterpret_cast<zrplatform::HWND>(lParam));
            return 1;
        }
        std::vector<std::pair<int, zrplatform::HWND>> changes;
    } listener;
    const dataengine::Entity item = storeItem(L"Dentist", dueAlarm(Alarm::PERIOD_ONCE));
    // Registered only after the item is stored, so the first change heard is meant to be the
    // dialog's save and not the one in storeItem().
    data.addListener(listener.handle(), dataengine::DATA_EVENT_ITEMS);
    AlarmsDlg dialog({item}, now, data);
    open(dialog);
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_CONFIRM, false), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.changes.empty(); }, 5000));
    // Removed before the assertion below can leave the test, so the database does not keep the
    // handle of a destroyed listener.
    data.removeListener(listener.handle());
    EXPECT_EQ(listener.changes.front().first, item.id);
    // Without this check, two null handles would compare equal and the origin test would pass for
    // nothing.
    ASSERT_NE(dialog.handle(), nullptr);
    EXPECT_EQ(listener.changes.front().second, dialog.handle());
}

TEST_F(AlarmsDlgTest, OnlyTheDueAlarmsOfTheItemChange)
{
    const dataengine::Entity item = storeItem(L"Plumber", dueAlarm(Alarm::PERIOD_DAILY), nullptr, L"P-1");
    AlarmsDlg dialog({item}, now, data);
    open(dialog);
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_CONFIRM, false), Qt::LeftButton);
    const dataengine::Entity stored = data.getUserItem(item.id);
    // Confirming a daily alarm advances its next launch, so the stored text must differ. The
    // second alarm field was left out of storeItem() and therefore holds an alarm that is not due.
    EXPECT_NE(stored.fields.at(FIRST_ALARM).value, item.fields.at(FIRST_ALARM).value);
    for (int orderId : {NAME, SECOND_ALARM, NOT_DUE_ALARM, CODE})
        EXPECT_EQ(stored.fields.at(orderId).value, item.fields.at(orderId).value) << orderId;
}

TEST_F(AlarmsDlgTest, AllLaterPostponesEveryItemAndEndsAfterTheThird)
{
    std::vector<dataengine::Entity> items;
    for (const wchar_t* name : {L"Ann", L"Bob", L"Cid"})
        items.push_back(storeItem(name, dueAlarm(Alarm::PERIOD_WEEKDAYS), nullptr, name));
    AlarmsDlg dialog(items, now, data);
    open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("1 alarm out of 3"));
    EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("Ann")));
    fwktest::grabWidget(dialog, QStringLiteral("alarms-first-of-three"));
    // One click handles Ann, Bob and Cid in turn and then accepts the dialog, though only Ann's
    // page was on screen.
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_LATER, true), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    for (const dataengine::Entity& item : items) {
        EXPECT_EQ(minutes(storedAlarm(item.id, FIRST_ALARM).remind), L"2026-03-17 09:05");
        EXPECT_TRUE(storedAlarm(item.id, FIRST_ALARM).active);
    }
}

TEST_F(AlarmsDlgTest, SingleActionsWalkTheItemsOneAtATime)
{
    const dataengine::Entity ann = storeItem(L"Ann", dueAlarm(Alarm::PERIOD_ONCE), nullptr, L"A");
    const dataengine::Entity bob = storeItem(L"Bob", dueAlarm(Alarm::PERIOD_ONCE), nullptr, L"B");
    AlarmsDlg dialog({ann, bob}, now, data);
    open(dialog);
    // Only Ann is written by this click. Bob's stored alarm stays active until he is shown and
    // gets an action of his own.
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_TURN_OFF, false), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("2 alarm out of 2"));
    EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("Bob")));
    EXPECT_FALSE(dialog.browser()->toPlainText().contains(QStringLiteral("Ann"))) << "the page was cleared";
    EXPECT_FALSE(storedAlarm(ann.id, FIRST_ALARM).active);
    EXPECT_TRUE(storedAlarm(bob.id, FIRST_ALARM).active);
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_CONFIRM, false), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(storedAlarm(bob.id, FIRST_ALARM).active);
}

TEST_F(AlarmsDlgTest, PostponingByZeroMinutesIsDueAtTheNextTick)
{
    dataengine::Properties properties = *data.getProperties();
    properties.setAlarmPostponePeriod(0);
    data.setProperties(properties);
    const dataengine::Entity item = storeItem(L"Ann", dueAlarm(Alarm::PERIOD_DAILY));
    AlarmsDlg dialog({item}, now, data);
    open(dialog);
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_LATER, false), Qt::LeftButton);
    const Alarm stored = storedAlarm(item.id, FIRST_ALARM);
    EXPECT_EQ(minutes(stored.remind), L"2026-03-17 09:00");
    // With a period of 0 the reminder equals `now`, 09:00. One second later it must count as due,
    // so the alarm comes back instead of being lost.
    SYSTEMTIME nextTick = now;
    nextTick.wSecond = 1;
    EXPECT_TRUE(stored.isDue(nextTick));
}

TEST_F(AlarmsDlgTest, AnItemThatCannotBeSavedIsReportedAndTheOthersAreStillConfirmed)
{
    const dataengine::Entity ann = storeItem(L"Ann", dueAlarm(Alarm::PERIOD_ONCE), nullptr, L"A");
    dataengine::Entity clash = storeItem(L"Bob", dueAlarm(Alarm::PERIOD_ONCE), nullptr, L"B");
    const dataengine::Entity cid = storeItem(L"Cid", dueAlarm(Alarm::PERIOD_ONCE), nullptr, L"C");
    // The dialog's copy of Bob holds a code that another item already has: the database refuses its save.
    clash.fields.at(CODE).value = L"A";
    AlarmsDlg dialog({ann, clash, cid}, now, data);
    open(dialog);
    // Must exist before the click, because the error box opens inside it and needs an answer for
    // the click to return.
    fwktest::ScriptedAnswerer boxes;
    QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_CONFIRM, true), Qt::LeftButton);
    // Exactly one box for three items: Ann and Cid are saved without a message, and the refusal of
    // Bob does not stop the walk before Cid.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Value in field 'Code' is not unique.")));
    EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(storedAlarm(ann.id, FIRST_ALARM).active);
    EXPECT_TRUE(storedAlarm(clash.id, FIRST_ALARM).active) << "the refused item stays as it was";
    EXPECT_EQ(data.getUserItem(clash.id).fields.at(CODE).value, L"B");
    EXPECT_FALSE(storedAlarm(cid.id, FIRST_ALARM).active);
}

TEST_F(AlarmsDlgTest, EnterEscapeAndClosingDoNothing)
{
    const dataengine::Entity item = storeItem(L"Ann", dueAlarm(Alarm::PERIOD_ONCE));
    AlarmsDlg dialog({item}, now, data);
    open(dialog);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    // Focus on Confirm is the hardest case, since Enter in a dialog commonly presses the focused
    // button. Each key then goes to the button, to the page and to the dialog itself.
    dialog.button(AlarmsDlg::ACTION_CONFIRM, false)->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(dialog.button(AlarmsDlg::ACTION_CONFIRM, false), key);
        QTest::keyClick(dialog.browser(), key);
        QTest::keyClick(&dialog, key);
    }
    // close() returns false when the widget refuses the close event, so the dialog can be left
    // only through its action buttons.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(storedAlarm(item.id, FIRST_ALARM).active) << "no key confirmed the alarm";
}

TEST_F(AlarmsDlgTest, TheFramesAlarmTimerOpensTheDialogForAStoredDueItem)
{
    // The frame shows the alarms of the application's database.
    dataengine::Data& appData = *getData();
    // Points storeItem() and storedAlarm() at the application's database in place of the fixture's
    // own.
    saveForm(appData);
    const dataengine::Entity item = storeItem(L"Dentist", dueAlarm(Alarm::PERIOD_ONCE));
    fwktest::TemporaryFolder folder;
    zrplatform::ProfileStore profile(folder.wide("profile"));
    DataFrameData frameData(appData);
    MainFrame frame(frameData, std::make_unique<shelltest::FakeTray>(false), profile);
    ASSERT_TRUE(frame.create());
    QString title;
    QString page;
    // Set up before the timer call, since onTimer() returns only after the modal dialog has ended.
    // Title and page are copied out because the dialog is not available to the checks that follow.
    fwktest::whenModal<AlarmsDlg>([&](AlarmsDlg* dialog) {
        title = dialog->windowTitle();
        page = dialog->browser()->toPlainText();
        QTest::mouseClick(dialog->button(AlarmsDlg::ACTION_CONFIRM, false), Qt::LeftButton);
    });
    // Calls the timer handler directly, so the test does not wait for a real tick.
    frame.onTimer(1);
    EXPECT_EQ(title, QStringLiteral("1 alarm out of 1"));
    EXPECT_TRUE(page.contains(QStringLiteral("Dentist")));
    EXPECT_FALSE(storedAlarm(item.id, FIRST_ALARM).active);
    EXPECT_TRUE(appData.getDueAlarmItems(now).empty());
    // The application's database is not part of the fixture, so the test takes its data out again:
    // first the item, then the form it is based on.
    appData.removeUserItem(item.id);
    appData.removeEntityDef(form.defid);
}

} // namespace
