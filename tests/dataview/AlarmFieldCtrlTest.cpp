// The alarm field in the form window: where its windows go, how their states follow the user's changes,
// what a save refuses, and the alarm it stores.
#include "tests/dataview/FormTestSupport.h"

#include "common/DateTimeMasks.h"
#include "dataengine/Alarm.h"
#include "dataengine/Properties.h"
#include "dataview/AlarmFieldCtrl.h"
#include "dataview/DDButton.h"
#include "dataview/DDComboBox.h"
#include "dataview/DDDateTimeCtrl.h"
#include "dataview/DDToggleButton.h"
#include "zrgui/ZRDateTimeCtrl.h"
#include "zrgui/ZRToggleButton.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace formtest {
namespace {

using dataview::AlarmFieldCtrl;

// Bits of the week day mask. The button with index n, counted from Sunday as 0, has the value 1 <<
// n, so Wednesday with index 3 is 8.
constexpr int SUNDAY = 1, MONDAY = 2, WEDNESDAY = 8;

TEST(AlarmFieldCtrlLayoutTest, FourRowsOfAQuarterOfTheHeightEachWithTheWeekDaysCentred)
{
    struct Case {
        QRect field;
        int rowHeight, itemHeight, buttonWidth, firstButton, halfWidth;
    };
    // First row: 80 / 4 gives rows of 20, and an item is 6 lower, 14. A day button is 200 / 7 = 28
    // wide; the 200 - 7 * 28 = 4 pixels left over are halved, so the first button starts at 10 + 2
    // = 12. In the last row 2 / 4 would be 0 and is raised to 1, so the four rows reach below the
    // field.
    const Case cases[] = {
        {QRect(10, 20, 200, 80), 20, 14, 28, 12, 100},
        {QRect(0, 0, 205, 81), 20, 14, 29, 1, 102},   // an odd width: the spare pixel goes right
        {QRect(0, 0, 140, 12), 3, 1, 20, 0, 70},      // rows too low for an item: one pixel
        {QRect(0, 0, 140, 2), 1, 1, 20, 0, 70},
    };
    for (const Case& c : cases) {
        // Packs the size into one number that names the case in a failure, 200080 for the first.
        SCOPED_TRACE(c.field.width() * 1000 + c.field.height());
        const AlarmFieldCtrl::Layout layout = AlarmFieldCtrl::computeLayout(c.field);
        const int left = c.field.left(), top = c.field.top(), width = c.field.width(), h = c.rowHeight;
        EXPECT_EQ(layout.periodicity, QRect(left, top, width, h));
        EXPECT_EQ(layout.itemHeight, c.itemHeight);
        EXPECT_EQ(layout.start, QRect(left, top + h, width, h));
        for (int day = 0; day < AlarmFieldCtrl::WEEK_DAYS; ++day)
            EXPECT_EQ(layout.weekDays.at(std::size_t(day)),
                      QRect(c.firstButton + day * c.buttonWidth, top + 2 * h, c.buttonWidth, h));
        EXPECT_EQ(layout.active, QRect(left, top + 3 * h, c.halfWidth, h));
        // Takes what the half leaves over: with a width of 205 the active box gets 102 and this
        // one 103.
        EXPECT_EQ(layout.nextLaunch, QRect(left + c.halfWidth, top + 3 * h, width - c.halfWidth, h));
    }
}

class AlarmFieldCtrlTest : public FormTest {
protected:
    AlarmFieldCtrlTest()
    {
        // The alarm has to be added first, since the helpers and tests address it as field 0.
        form.addField(L"Reminder", TYPE_ALARM, REP_ALARM, 0, RECT{10, 10, 290, 110}, false);
        form.addField(L"Topic", TYPE_TEXT, REP_EDITBOX, 0, RECT{10, 120, 290, 142}, false);
        data.saveEntityDef(form);
        data.getSerializator().getCategories().addRootCategory(L"Work", 0);
        // The category just added is the last root. Its mask is what the tests hand to save().
        work = zrcommon::ZRBitMask(
            data.getSerializator().getCategories().getRootCategories().back().getValue().getMask());
        dialog.resize(320, 180);
        dialog.show();
        dialog.activateWindow();
        // Focus checks need an active window. EXPECT is used because a fatal assertion cannot
        // stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    static std::wstring storedAlarm(bool active, int periodicity, int weekDays)
    {
        return Alarm(at(L"2031-05-06 08:30"), periodicity, weekDays, active).toString();
    }

    // A time given as "Y-M-D H:i", with its day of week.
    static SYSTEMTIME at(const std::wstring& text)
    {
        SYSTEMTIME time{};
        EXPECT_TRUE(zrcommon::parseDateTime(text, L"Y-M-D H:i", &time));
        return time;
    }

    // As the start control shows it, in the database's masks.
    static std::wstring shown(const std::wstring& text)
    {
        // Date and time are joined by one space. Tests use the result both to compare the start
        // control's text and to set it.
        const std::shared_ptr<const Properties> properties = getProperties();
        return zrcommon::formatDateTime(properties->getDateMask(), at(text)) + L" "
            + zrcommon::formatDateTime(properties->getTimeMask(), at(text));
    }

    void load(const std::wstring& value)
    {
        // The item is kept in a member, so a test can still use its category mask after loading.
        // Its text has to be set before loadForm() reads it, and the mode is set first because it
        // decides whether the fields get windows or are drawn as mock-ups.
        loaded = newItem(data, form);
        loaded.fields.at(0).value = value;
        dialog.setMode(false, &data);
        dialog.loadForm(loaded);
        dialog.layoutFields();
        // Lets the event loop run, so that pending layout and paint events are handled before a
        // test looks at the windows.
        QTest::qWait(20);
    }

    AlarmFieldCtrl& alarmCtrl() { return *dynamic_cast<AlarmFieldCtrl*>(dialog.getFieldControls().at(0)); }
    // The field's windows, the program's own kinds; a test that finds none fails here rather than crashes.
    template <class Window>
    Window& window()
    {
        // Looks at direct children alone. The controls have widgets inside them, such as the line
        // edit in the start control, and a search through all levels could return one of those.
        Window* found = dialog.getClientWindow()->findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
        if (found == nullptr)
            throw std::runtime_error(std::string("the field has no ") + Window::staticMetaObject.className());
        return *found;
    }
    dataview::DDComboBox& periodicity() { return window<dataview::DDComboBox>(); }
    dataview::DDDateTimeCtrl& start() { return window<dataview::DDDateTimeCtrl>(); }
    dataview::DDButton& active() { return window<dataview::DDButton>(); }
    QLineEdit& nextLaunch()
    {
        // The next launch is the line edit that sits directly in the client window; the start
        // control's own one lies a level deeper.
        return *dialog.getClientWindow()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The index in this list is the day number that the tests rely on, from 0 for Sunday to 6 for
    // Saturday.
    QList<dataview::DDToggleButton*> weekDays() { return dialog.getClientWindow()->findChildren<dataview::DDToggleButton*>(); }

    int checkedDays()
    {
        int mask = 0;
        const QList<dataview::DDToggleButton*> buttons = weekDays();
        // Builds the mask in the form the alarm stores: Monday and Wednesday pressed give 2 | 8 =
        // 10.
        for (qsizetype day = 0; day < buttons.size(); ++day)
            mask |= buttons[day]->getCheck() ? 1 << day : 0;
        return mask;
    }
    bool daysEnabled()
    {
        // One disabled button is enough to make the answer false.
        bool all = true;
        for (dataview::DDToggleButton* button : weekDays())
            all = all && button->isEnabled();
        return all;
    }

    void choosePeriodicity(int index)
    {
        // Goes through the key presses a user would make, one row at a time, so the control also
        // passes the rows in between. The index is both the row and the Alarm::PERIOD_ value. It
        // has to be a row the list has, since the loops end when it is reached.
        periodicity().setFocus();
        while (periodicity().currentIndex() < index)
            QTest::keyClick(&periodicity(), Qt::Key_Down);
        while (periodicity().currentIndex() > index)
            QTest::keyClick(&periodicity(), Qt::Key_Up);
    }

    // Members are destroyed in reverse order, so the dialog goes before the item and the form it
    // was loaded with.
    Entity form{L"Task"};
    UserEntity loaded;
    DataDialog dialog;
    zrcommon::ZRBitMask work;
};

TEST_F(AlarmFieldCtrlTest, TheWindowsShowTheStoredAlarmInTheirRowsWithTwoLetterDays)
{
    load(storedAlarm(true, Alarm::PERIOD_WEEKDAYS, MONDAY | WEDNESDAY));
    // The field's RECT runs from 10,10 to 290,110 with right and bottom outside it, which makes
    // 280 by 100 as a QRect.
    const AlarmFieldCtrl::Layout layout = AlarmFieldCtrl::computeLayout(QRect(10, 10, 280, 100));
    EXPECT_EQ(periodicity().geometry(), layout.periodicity);
    EXPECT_EQ(start().geometry(), layout.start);
    EXPECT_EQ(active().geometry(), layout.active);
    EXPECT_EQ(nextLaunch().geometry(), layout.nextLaunch);
    // Fatal, because the loop below indexes seven buttons.
    ASSERT_EQ(weekDays().size(), 7);
    QStringList captions;
    for (qsizetype day = 0; day < 7; ++day) {
        captions << weekDays()[day]->text();
        EXPECT_EQ(weekDays()[day]->geometry(), layout.weekDays.at(std::size_t(day)));
    }
    EXPECT_EQ(captions, QStringList({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
    EXPECT_EQ(periodicity().currentText(), "Selected days of week");
    EXPECT_EQ(start().getWindowText(), shown(L"2031-05-06 08:30"));
    EXPECT_EQ(checkedDays(), MONDAY | WEDNESDAY);
    EXPECT_TRUE(active().isChecked());
    // The next launch is for display: it stays disabled although the alarm is on.
    EXPECT_FALSE(nextLaunch().isEnabled());
    EXPECT_FALSE(nextLaunch().text().isEmpty());
    EXPECT_EQ(alarmCtrl().getFocusWindow(), &periodicity());
    EXPECT_FALSE(alarmCtrl().isResizable());
    EXPECT_FALSE(dialog.isModified(loaded.cats_mask)) << "a loaded alarm reads back as it was shown";
    fwktest::grabWidget(dialog, "alarm_field");
}

TEST_F(AlarmFieldCtrlTest, DesignModeDrawsTheFourRowsAsMockUps)
{
    dialog.setMode(true, &data);
    dialog.loadForm(form);
    dialog.layoutFields();
    QTest::qWait(20);
    // With no toggle windows present, what the image shows in the week day row has been painted.
    EXPECT_TRUE(dialog.getClientWindow()->findChildren<zrgui::ZRToggleButton*>().isEmpty()) << "no windows in design";
    const QImage image = fwktest::grabWidget(*dialog.getClientWindow(), "alarm_field_design");
    const QColor background = dialog.getFormsColor();
    const AlarmFieldCtrl::Layout layout = AlarmFieldCtrl::computeLayout(QRect(10, 10, 280, 100));
    // Each row holds something drawn over the form's colour.
    for (const QRect& row : {layout.periodicity, layout.start, layout.weekDays[3], layout.active}) {
        int drawn = 0;
        // Counts the pixels that differ from the form's colour, staying two pixels inside the row
        // on all sides so that its outer edge does not count.
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            for (int x = row.left() + 2; x < row.right() - 1; ++x)
                drawn += image.pixelColor(x, y) != background ? 1 : 0;
        EXPECT_GT(drawn, 20) << row.y();
    }
}

TEST_F(AlarmFieldCtrlTest, EnabledStatesFollowActiveAndPeriodicityAndDisabledDaysAreCleared)
{
    struct Case {
        bool active;
        int periodicity;
        bool daysEnabled;
    };
    // The days need both an active alarm and the weekly periodicity. The start and the periodicity
    // follow the active state alone.
    const Case cases[] = {
        {true, Alarm::PERIOD_ONCE, false},    {true, Alarm::PERIOD_DAILY, false},
        {true, Alarm::PERIOD_WEEKDAYS, true}, {true, Alarm::PERIOD_MONTHLY, false},
        {true, Alarm::PERIOD_YEARLY, false},  {false, Alarm::PERIOD_WEEKDAYS, false},
        {false, Alarm::PERIOD_ONCE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodicity + (c.active ? 10 : 0));
        // Two days are set in all cases, including those where they have no meaning. Where the
        // buttons are disabled they must come up released, so the mask is 0 and not 9.
        load(storedAlarm(c.active, c.periodicity, SUNDAY | WEDNESDAY));
        EXPECT_EQ(start().isEnabled(), c.active);
        EXPECT_EQ(periodicity().isEnabled(), c.active);
        EXPECT_EQ(daysEnabled(), c.daysEnabled);
        EXPECT_EQ(checkedDays(), c.daysEnabled ? SUNDAY | WEDNESDAY : 0);
        EXPECT_EQ(nextLaunch().text().isEmpty(), !c.active);
        // A disabled window cannot take the focus, so with the alarm off it goes to the active
        // box, the way to switch the alarm on again.
        EXPECT_EQ(alarmCtrl().getFocusWindow(), c.active ? static_cast<QWidget*>(&periodicity()) : &active());
        // The windows of this case have to make way before the next load, since window() takes the
        // first one it finds.
        dialog.clearForm();
    }
}

TEST_F(AlarmFieldCtrlTest, TheUsersChangesSwitchTheDaysAndTheNextLaunchAtOnce)
{
    load(storedAlarm(true, Alarm::PERIOD_WEEKDAYS, MONDAY));

    // Leaving the weekly periodicity clears Monday, and coming back must not restore it.
    choosePeriodicity(Alarm::PERIOD_DAILY);
    EXPECT_FALSE(daysEnabled());
    EXPECT_EQ(checkedDays(), 0);
    choosePeriodicity(Alarm::PERIOD_WEEKDAYS);
    EXPECT_TRUE(daysEnabled());
    EXPECT_EQ(checkedDays(), 0) << "the days chosen before are gone";
    // Index 2 is Tuesday, so the mask becomes 1 << 2 = 4.
    QTest::mouseClick(weekDays()[2], Qt::LeftButton);
    EXPECT_EQ(checkedDays(), 4);

    // Clicks 5 pixels from the left edge at half height, in place of the widget's centre that
    // QTest takes by default.
    QTest::mouseClick(&active(), Qt::LeftButton, {}, QPoint(5, active().height() / 2));
    EXPECT_FALSE(active().isChecked());
    EXPECT_FALSE(start().isEnabled());
    EXPECT_FALSE(periodicity().isEnabled());
    EXPECT_FALSE(daysEnabled());
    EXPECT_EQ(checkedDays(), 0);
    EXPECT_TRUE(nextLaunch().text().isEmpty());

    // Switching back on enables the days again because the periodicity is still weekly, but
    // Tuesday was cleared with the rest.
    QTest::mouseClick(&active(), Qt::LeftButton, {}, QPoint(5, active().height() / 2));
    EXPECT_TRUE(start().isEnabled());
    EXPECT_TRUE(daysEnabled());
    EXPECT_TRUE(nextLaunch().text().isEmpty()) << "a weekly alarm without days has no next launch";
    // Pressing Tuesday again completes the alarm, and a next launch appears.
    QTest::mouseClick(weekDays()[2], Qt::LeftButton);
    const QString before = nextLaunch().text();
    EXPECT_FALSE(before.isEmpty());
    // The text is set from code here, not typed, and the next launch has to follow that as well.
    start().setWindowText(shown(L"2032-01-02 09:15"));
    EXPECT_NE(nextLaunch().text(), before) << "a new start moves the next launch";
}

TEST_F(AlarmFieldCtrlTest, ATimeChosenFromTheStartsListMovesTheNextLaunchOnceTheListHasClosed)
{
    // A daily alarm needs no days, so it has a next launch to compare with from the start.
    load(storedAlarm(true, Alarm::PERIOD_DAILY, 0));
    EXPECT_EQ(weekDays().size(), AlarmFieldCtrl::WEEK_DAYS);
    const QString before = nextLaunch().text();
    ASSERT_FALSE(before.isEmpty());
    auto* times = start().findChild<QComboBox*>();
    ASSERT_NE(times, nullptr);
    times->showPopup();
    QAbstractItemView* list = times->view();
    // The list opens through the event loop, so the test waits until it can be seen before it
    // clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 10000));
    // Row 40 is ten o'clock in a list that starts at midnight and goes by quarters of an hour: 40
    // * 15 = 600 minutes.
    const QModelIndex tenOClock = list->model()->index(40, 0);
    // Scrolled into view first, because the click below is aimed at the row's visible rectangle.
    // An item view takes mouse events on its viewport.
    list->scrollTo(tenOClock);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(tenOClock).center());
    // Polls for the new text instead of comparing at once, since it arrives after the click has
    // been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextLaunch().text() != before; }, 10000));
    EXPECT_TRUE(nextLaunch().text().contains(QStringLiteral(" 10:00"))) << nextLaunch().text().toStdString();
}

TEST_F(AlarmFieldCtrlTest, ASaveRefusesABadStartAndAWeeklyAlarmWithoutDaysWithTheFocusOnTheStart)
{
    struct Case {
        QString dateText;
        QString message;
    };
    // An empty date text marks the second case: the start is left as loaded and Monday, the one
    // pressed day, is released.
    const Case cases[] = {
        {"99/99/9999", "Either date and/or time value is incorrect!"},
        {QString(), "At least one button representing week day must be selected in control 'Reminder'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        load(storedAlarm(true, Alarm::PERIOD_WEEKDAYS, MONDAY));
        if (!c.dateText.isEmpty()) {
            auto* dateEdit = start().findChild<QLineEdit*>();
            dateEdit->setFocus();
            dateEdit->selectAll();
            QTest::keyClicks(dateEdit, c.dateText);
        } else {
            QTest::mouseClick(weekDays()[1], Qt::LeftButton);
        }
        // Gathering the values for a comparison shows nothing.
        EXPECT_NO_THROW(alarmCtrl().storeValue(true));
        // Has to exist before save() puts up its message, whose text and icon it collects.
        ScriptedAnswerer answerer;
        EXPECT_FALSE(dialog.save(work));
        // Fatal, because the next lines index the first text and icon.
        ASSERT_EQ(answerer.texts.size(), 1);
        EXPECT_EQ(answerer.texts[0], c.message);
        EXPECT_EQ(answerer.icons[0], QMessageBox::Critical);
        QWidget* focused = dialog.focusWidget();
        // The focus may rest on the control itself or on a widget inside it, such as its date
        // edit.
        EXPECT_TRUE(focused == &start() || start().isAncestorOf(focused));
        // A refused save must leave no item behind.
        EXPECT_EQ(data.getSerializator().getUserDataSet().size(), 0);
        dialog.clearForm();
        QTest::qWait(20);
    }
}

TEST_F(AlarmFieldCtrlTest, TheStoredAlarmReadsBackAsTheUserSetIt)
{
    load(L"");
    EXPECT_FALSE(active().isChecked()) << "no alarm is the reset alarm, off";
    // Comes first because the other windows are disabled while the alarm is off. The periodicity
    // follows before the days for the same reason: their buttons are enabled for the weekly one
    // alone.
    QTest::mouseClick(&active(), Qt::LeftButton, {}, QPoint(5, active().height() / 2));
    choosePeriodicity(Alarm::PERIOD_WEEKDAYS);
    QTest::mouseClick(weekDays()[1], Qt::LeftButton);
    QTest::mouseClick(weekDays()[5], Qt::LeftButton);
    start().setWindowText(shown(L"2031-07-08 17:45"));
    ASSERT_TRUE(dialog.save(work));

    ASSERT_EQ(data.getSerializator().getUserDataSet().size(), 1);
    UserEntity stored;
    // The row is copied out so that it can be examined after the visit. The cast is to a
    // reference, so a row of another kind throws instead of giving null.
    data.getSerializator().getUserDataSet().visitAfter(0, 1, [&stored](const zrdb::ZRSQLObject& row) {
        stored = dynamic_cast<const UserEntity&>(row);
    });
    const Alarm alarm(stored.fields.at(0).value);
    EXPECT_TRUE(alarm.active);
    EXPECT_EQ(alarm.periodicity, Alarm::PERIOD_WEEKDAYS);
    // Buttons 1 and 5 are Monday and Friday, 2 | 32 = 34.
    EXPECT_EQ(alarm.weekdays, MONDAY | (1 << 5));
    EXPECT_EQ(alarm.start.wYear, 2031);
    EXPECT_EQ(alarm.start.wMonth, 7);
    EXPECT_EQ(alarm.start.wDay, 8);
    EXPECT_EQ(alarm.start.wHour, 17);
    EXPECT_EQ(alarm.start.wMinute, 45);

    // Shown again, the same alarm.
    dialog.clearForm();
    // Loads the text that was saved, so writing and reading the alarm are both covered.
    load(stored.fields.at(0).value);
    EXPECT_EQ(start().getWindowText(), shown(L"2031-07-08 17:45"));
    EXPECT_EQ(checkedDays(), MONDAY | (1 << 5));
    EXPECT_EQ(periodicity().currentIndex(), Alarm::PERIOD_WEEKDAYS);
}

} // namespace
} // namespace formtest
