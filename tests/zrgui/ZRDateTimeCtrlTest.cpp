/*
 * Checks a control made of a date edit, a time combo and a calendar button, along with the
 * calendar popup it opens. Layout and time list are tested through static functions; the rest runs
 * in a window with neighbouring widgets that show where focus and clicks go. A typical test sets a
 * text, opens the popup with the button, acts on it through the window system and reads the text
 * back. The popup is looked up anew after each step because closing it may delete it. Tests that
 * depend on today's date fix the clock first.
 */
#include "zrgui/ZRDateTimeCtrl.h"
#include "zrgui/ZRDateTimeCtrlCalendar.h"
#include "zrgui/ZRDateTimeCtrlCalendarListener.h"
#include "zrgui/ZREditCtrl.h"

#include "platform/Clock.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/SystemTimes.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

using namespace zrgui;
using Ctrl = ZRDateTimeCtrl;

// Fixes "now" for the test; the system clock comes back at the end.
class FixedClock {
public:
    explicit FixedClock(std::int64_t seconds) { zrplatform::Clock::setSource([seconds] { return seconds; }); }
    // An empty source puts the system clock back.
    ~FixedClock() { zrplatform::Clock::setSource({}); }
};

// 12:00 UTC of the day.
std::int64_t noonUtc(int year, int month, int day)
{
    // The fields count years from 1900 and months from 0. timegm reads them as UTC whatever the
    // local time zone, and noon keeps the same calendar day in Berlin, one or two hours ahead.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 12;
    return static_cast<std::int64_t>(::timegm(&parts));
}

TEST(DateTimeCtrlLayout, PlacesTheChildrenOfEachPartSet)
{
    struct Case {
        int parts;
        QRect date, combo, button;
    };
    // At 200 by 20 the button is a square of 20, which leaves 180. The time needs only 60, less
    // than half, so date and time get 90 each. The button belongs to the date: with the time
    // alone, the combo takes the full 200.
    const Case cases[] = {
        {Ctrl::DATE_PART | Ctrl::TIME_PART, QRect(0, 0, 90, 20), QRect(90, 0, 90, 20), QRect(180, 0, 20, 20)},
        {Ctrl::DATE_PART, QRect(0, 0, 180, 20), QRect(), QRect(180, 0, 20, 20)},
        {Ctrl::TIME_PART, QRect(), QRect(0, 0, 200, 20), QRect()},
        {0, QRect(), QRect(), QRect()},
    };
    for (const Case& c : cases) {
        const Ctrl::Layout layout = Ctrl::computeLayout(c.parts, 200, 20, 60);
        EXPECT_EQ(layout.dateEdit, c.date) << "parts " << c.parts;
        EXPECT_EQ(layout.timeCombo, c.combo) << "parts " << c.parts;
        EXPECT_EQ(layout.button, c.button) << "parts " << c.parts;
    }
    // An odd remainder of the date share is cut, the combo takes it.
    const Ctrl::Layout odd = Ctrl::computeLayout(Ctrl::DATE_PART | Ctrl::TIME_PART, 201, 20, 60);
    EXPECT_EQ(odd.dateEdit.width(), 90);
    EXPECT_EQ(odd.timeCombo, QRect(90, 0, 91, 20));
}

TEST(DateTimeCtrlLayout, TheTimeTakesWhatItNeedsFromTheDate)
{
    struct Case {
        int timeWidth;
        int dateWidth;
    };
    // 180 pixels left of the button; half of it when the time needs no more.
    for (const Case& c : {Case{90, 90}, Case{120, 60}, Case{179, 1}, Case{250, 0}}) {
        const Ctrl::Layout layout = Ctrl::computeLayout(Ctrl::DATE_PART | Ctrl::TIME_PART, 200, 20, c.timeWidth);
        EXPECT_EQ(layout.dateEdit, QRect(0, 0, c.dateWidth, 20)) << c.timeWidth;
        EXPECT_EQ(layout.timeCombo, QRect(c.dateWidth, 0, 180 - c.dateWidth, 20)) << c.timeWidth;
        EXPECT_EQ(layout.button, QRect(180, 0, 20, 20)) << c.timeWidth;
    }
}

TEST(DateTimeCtrlTimeList, HoldsEveryQuarterOfTheClockFaceAlsoOnDaylightSavingDays)
{
    fwktest::ScopedTimeZone berlin("Europe/Berlin");
    // In Berlin the clocks skip the hour from 02:00 on the March day and repeat it on the October
    // day. Stepping through real time would give 92 or 100 quarters; the list must have 96 on
    // both.
    for (const auto& [month, day] : {std::pair{3, 31}, std::pair{10, 27}}) {
        FixedClock clock(noonUtc(2024, month, day));
        const std::vector<std::wstring> times = Ctrl::buildTimeList(L"H:i");
        ASSERT_EQ(times.size(), 96u) << month;
        EXPECT_EQ(times.front(), L"00:00");
        // Entry n stands for n times 15 minutes after midnight: 8 gives 120 minutes or 02:00, and
        // 13 below gives 195 minutes or 03:15.
        EXPECT_EQ(times[8], L"02:00");
        EXPECT_EQ(times[9], L"02:15");
        EXPECT_EQ(times[12], L"03:00");
        EXPECT_EQ(times.back(), L"23:45");
        // A mask with date letters writes today's date.
        EXPECT_EQ(Ctrl::buildTimeList(L"D.M. H:i")[13], (month == 3 ? L"31.03. 03:15" : L"27.10. 03:15"));
    }
}

class DateTimeCtrlWidget : public fwktest::GuiTest {
protected:
    // A window with an edit before and after the control and a push button below it.
    std::unique_ptr<Ctrl> makeCtrl(int parts, const std::wstring& dateMask = L"D.M.Y", const std::wstring& timeMask = L"H:i")
    {
        window.resize(320, 120);
        before = new ZREditCtrl(&window);
        before->setGeometry(10, 5, 100, 20);
        auto ctrl = std::make_unique<Ctrl>(dateMask, timeMask, L' ', parts);
        ctrl->create(&window, QRect(10, 30, 200, 20));
        after = new ZREditCtrl(&window);
        after->setGeometry(10, 55, 100, 20);
        outside = new QPushButton(QStringLiteral("Outside"), &window);
        outside->setGeometry(10, 85, 100, 30);
        window.show();
        window.activateWindow();
        // The window must be active, or keyboard focus would not go to its children.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return ctrl;
    }

    // Direct children only, because an editable combo has a line edit of its own inside. The
    // result is null when the control was built without that part, which callers using a single
    // part must check.
    template <class T> T* child(Ctrl& ctrl) { return ctrl.findChild<T*>(QString(), Qt::FindDirectChildrenOnly); }
    QLineEdit* dateEdit(Ctrl& ctrl) { return child<ZREditCtrl>(ctrl); }
    QComboBox* timeCombo(Ctrl& ctrl) { return child<QComboBox>(ctrl); }
    QToolButton* button(Ctrl& ctrl) { return child<QToolButton>(ctrl); }

    static ZRDateTimeCtrlCalendar* openCalendar()
    {
        // Null both when no popup is open and when the open popup is of another kind.
        return qobject_cast<ZRDateTimeCtrlCalendar*>(QApplication::activePopupWidget());
    }

    // A press and release that go through the window system, so that an open popup sees them first.
    void clickInWindow(QWidget* widget, QPoint point)
    {
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, point));
        // Carries out pending deleteLater calls at once. A pointer to a popup taken before the
        // click may be dangling afterwards, so ask openCalendar again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Searches the grid row by row and clicks the first cell that shows the number. A grid can
    // also show days of the neighbouring months, so use a day from the middle of the month.
    // Returns nothing because the fatal checks inside require a void function.
    void clickDay(ZRDateTimeCtrlCalendar* calendar, int day)
    {
        auto* view = calendar->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (model->data(index).toString() == QString::number(day)) {
                    clickInWindow(view->viewport(), view->visualRect(index).center());
                    // Leaves at once, since the click may have closed the popup and taken the view
                    // and model with it.
                    return;
                }
            }
        FAIL() << "no cell for day " << day;
    }

    QWidget window;
    ZREditCtrl* before = nullptr;
    ZREditCtrl* after = nullptr;
    QPushButton* outside = nullptr;
};

TEST_F(DateTimeCtrlWidget, ChildrenFollowTheLayoutAndTheTimeListIsFilled)
{
    auto ctrl = makeCtrl(Ctrl::DATE_PART | Ctrl::TIME_PART);
    EXPECT_EQ(dateEdit(*ctrl)->geometry(), QRect(0, 0, 90, 20));
    EXPECT_EQ(timeCombo(*ctrl)->geometry(), QRect(90, 0, 90, 20));
    EXPECT_EQ(button(*ctrl)->geometry(), QRect(180, 0, 20, 20));
    ASSERT_EQ(timeCombo(*ctrl)->count(), 96);
    EXPECT_EQ(timeCombo(*ctrl)->itemText(0), QStringLiteral("00:00"));
    EXPECT_EQ(timeCombo(*ctrl)->itemText(95), QStringLiteral("23:45"));
    // Filling the list must not select its first entry.
    EXPECT_TRUE(timeCombo(*ctrl)->currentText().isEmpty());

    ctrl->setWindowText(L"24.12.2024 18:30");
    const QImage grab = fwktest::grabWidget(window, QStringLiteral("datetime_ctrl"));
    // The calendar picture sits in the middle of the button: not the button's plain face.
    const QPoint middle = ctrl->mapTo(&window, button(*ctrl)->geometry().center());
    EXPECT_NE(grab.pixelColor(middle), grab.pixelColor(ctrl->mapTo(&window, button(*ctrl)->geometry().topLeft() + QPoint(3, 3))));
}

TEST_F(DateTimeCtrlWidget, WindowTextGoesInAndOutInTheFullMask)
{
    struct Case {
        int parts;
        std::wstring date, time; // shown before
        std::wstring input;      // given to setWindowText
        std::wstring expected;   // getWindowText afterwards
    };
    const int both = Ctrl::DATE_PART | Ctrl::TIME_PART;
    // Input is accepted as a whole or not at all: if it doesn't match the full mask of the parts
    // present, both fields keep what they showed. Reading is looser. It joins the fields as they
    // stand and puts the separator after the date even when the time is empty.
    const Case cases[] = {
        {both, L"", L"", L"24.12.2024 18:30", L"24.12.2024 18:30"},
        {both, L"01.02.2024", L"10:00", L"", L"01.02.2024 10:00"},            // empty text: unchanged
        {both, L"01.02.2024", L"10:00", L"24.12.2024", L"01.02.2024 10:00"},  // no time: does not parse
        {both, L"01.02.2024", L"10:00", L"31.02.2024 10:00", L"01.02.2024 10:00"}, // no real date
        {both, L"", L"10:00", L"", L"10:00"},                                 // no date: no separator
        {both, L"01.02.2024", L"", L"", L"01.02.2024 "},                      // no time: trailing separator
        {Ctrl::DATE_PART, L"", L"", L"24.12.2024", L"24.12.2024"},
        {Ctrl::DATE_PART, L"01.02.2024", L"", L"24.12.2024 18:30", L"01.02.2024"},
    };
    for (const Case& c : cases) {
        // A fresh control for each case, so that nothing is carried over from the one before.
        auto ctrl = makeCtrl(c.parts);
        if (QLineEdit* edit = dateEdit(*ctrl))
            edit->setText(QString::fromStdWString(c.date));
        if (QComboBox* combo = timeCombo(*ctrl))
            combo->setEditText(QString::fromStdWString(c.time));
        ctrl->setWindowText(c.input);
        EXPECT_EQ(ctrl->getWindowText(), c.expected) << "input " << QString::fromStdWString(c.input).toStdString();
    }
}

TEST_F(DateTimeCtrlWidget, EmptyMasksReadNothingAndTheCalendarOpensAtToday)
{
    FixedClock clock(noonUtc(2024, 5, 17));
    auto ctrl = makeCtrl(Ctrl::DATE_PART | Ctrl::TIME_PART, L"", L"");
    dateEdit(*ctrl)->setText(QStringLiteral("typed"));
    EXPECT_NO_THROW(ctrl->setWindowText(L"17.05.2024 10:00"));
    // With empty masks the text is not taken apart, so the field is left as typed.
    EXPECT_EQ(dateEdit(*ctrl)->text(), QStringLiteral("typed"));

    QTest::mouseClick(button(*ctrl), Qt::LeftButton);
    ZRDateTimeCtrlCalendar* calendar = openCalendar();
    ASSERT_NE(calendar, nullptr);
    // The typed word is no date, so the calendar falls back to the day of the fixed clock.
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 17));
    clickInWindow(outside, outside->rect().center());
    EXPECT_EQ(openCalendar(), nullptr);
}

TEST_F(DateTimeCtrlWidget, APickedDaySetsTheDateAndMidnightOnlyWhenNoTimeIsThere)
{
    // The first pass has no time and gets midnight with the picked day; the second has 18:30 and
    // must keep it.
    for (const QString& time : {QString(), QStringLiteral("18:30")}) {
        auto ctrl = makeCtrl(Ctrl::DATE_PART | Ctrl::TIME_PART);
        QSignalSpy dateChanges(ctrl.get(), &Ctrl::dateEditChanged);
        dateEdit(*ctrl)->setText(QStringLiteral("03.06.2024"));
        timeCombo(*ctrl)->setEditText(time);

        QTest::mouseClick(button(*ctrl), Qt::LeftButton);
        ZRDateTimeCtrlCalendar* calendar = openCalendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 6, 3));
        // The popup hangs from the button's bottom-right corner.
        EXPECT_EQ(calendar->geometry().topLeft(), button(*ctrl)->mapToGlobal(QPoint(20, 20)));
        if (time.isEmpty())
            fwktest::grabWidget(*calendar, QStringLiteral("datetime_calendar"));

        clickDay(calendar, 15);
        EXPECT_EQ(openCalendar(), nullptr);
        EXPECT_EQ(ctrl->getWindowText(), time.isEmpty() ? L"15.06.2024 00:00" : L"15.06.2024 18:30");
        // One change comes from setText above, the other from the picked day.
        EXPECT_EQ(dateChanges.count(), 2);
    }
}

TEST_F(DateTimeCtrlWidget, AClickOutsideClosesThePopupAndReachesNothing)
{
    auto ctrl = makeCtrl(Ctrl::DATE_PART | Ctrl::TIME_PART);
    ctrl->setWindowText(L"03.06.2024 09:00");
    QSignalSpy outsideClicks(outside, &QPushButton::clicked);

    QTest::mouseClick(button(*ctrl), Qt::LeftButton);
    ASSERT_NE(openCalendar(), nullptr);
    // The open popup gets this press first and uses it up to close itself.
    clickInWindow(outside, outside->rect().center());
    EXPECT_EQ(openCalendar(), nullptr);
    EXPECT_EQ(outsideClicks.count(), 0);
    EXPECT_EQ(ctrl->getWindowText(), L"03.06.2024 09:00");

    // With the popup gone, the same click reaches the button.
    clickInWindow(outside, outside->rect().center());
    EXPECT_EQ(outsideClicks.count(), 1);
}

TEST_F(DateTimeCtrlWidget, TheButtonClickedWhileThePopupIsOpenOnlyClosesIt)
{
    auto ctrl = makeCtrl(Ctrl::DATE_PART);
    ctrl->setWindowText(L"03.06.2024");
    QTest::mouseClick(button(*ctrl), Qt::LeftButton);
    ASSERT_NE(openCalendar(), nullptr);

    // The press must not close the popup and then have the button open it again at once.
    clickInWindow(button(*ctrl), button(*ctrl)->rect().center());
    EXPECT_EQ(openCalendar(), nullptr);
    EXPECT_EQ(ctrl->getWindowText(), L"03.06.2024");

    // Escape closes it as well, and the next click opens it again.
    QTest::mouseClick(button(*ctrl), Qt::LeftButton);
    ASSERT_NE(openCalendar(), nullptr);
    QTest::keyClick(openCalendar(), Qt::Key_Escape);
    // The key press doesn't go through clickInWindow, so pending deletions have to be carried out
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openCalendar(), nullptr);
    QTest::mouseClick(button(*ctrl), Qt::LeftButton);
    EXPECT_NE(openCalendar(), nullptr);
}

TEST_F(DateTimeCtrlWidget, TheChildrensChangesReachTheClassesBuiltOnTheControl)
{
    auto ctrl = makeCtrl(Ctrl::DATE_PART | Ctrl::TIME_PART);
    QSignalSpy dateChanges(ctrl.get(), &Ctrl::dateEditChanged);
    QSignalSpy timeEdits(ctrl.get(), &Ctrl::timeEditChanged);
    QSignalSpy timeSelections(ctrl.get(), &Ctrl::timeSelectionChanged);
    QSignalSpy listClosings(ctrl.get(), &Ctrl::timeListClosed);

    QTest::keyClicks(dateEdit(*ctrl), QStringLiteral("1"));
    QTest::keyClicks(timeCombo(*ctrl), QStringLiteral("9"));
    EXPECT_EQ(dateChanges.count(), 1);
    EXPECT_EQ(timeEdits.count(), 1);
    // Typing into the combo is reported as an edit, not as a selection from the list.
    EXPECT_EQ(timeSelections.count(), 0);

    timeCombo(*ctrl)->showPopup();
    // Entry 40 is 40 times 15 minutes, or 10:00. It replaces the typed 9, while the date edit
    // still holds the lone 1, hence the text at the end.
    timeCombo(*ctrl)->setCurrentIndex(40);
    timeCombo(*ctrl)->hidePopup();
    EXPECT_EQ(timeSelections.count(), 1);
    EXPECT_EQ(listClosings.count(), 1);
    EXPECT_EQ(ctrl->getWindowText(), L"1 10:00");
}

TEST_F(DateTimeCtrlWidget, TabRunsThroughDateEditTimeComboAndButton)
{
    auto ctrl = makeCtrl(Ctrl::DATE_PART | Ctrl::TIME_PART);
    const auto focused = [] { return QApplication::focusWidget(); };
    // The combo may pass the focus on to the line edit inside it, so a focused descendant counts
    // too.
    const auto isIn = [](QWidget* focus, QWidget* widget) { return focus == widget || widget->isAncestorOf(focus); };

    // Focus given to the control itself ends up in its first field.
    ctrl->setFocus();
    EXPECT_EQ(focused(), dateEdit(*ctrl));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_TRUE(isIn(focused(), timeCombo(*ctrl)));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), button(*ctrl));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), after);

    dateEdit(*ctrl)->setFocus();
    // Backwards from the date edit, focus must leave the control in one step and not stop at the
    // control itself.
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), before);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), dateEdit(*ctrl)) << focused()->metaObject()->className() << " " << (focused() == after) << (focused()->parentWidget() == ctrl.get());

    // The button opens and closes the popup from the keyboard too.
    button(*ctrl)->setFocus();
    QTest::keyClick(button(*ctrl), Qt::Key_Space);
    EXPECT_NE(openCalendar(), nullptr);
}

// The status bar's use: a popup of its own, opening upward, closed by its listener.
class CalendarListener : public ZRDateTimeCtrlCalendarListener {
public:
    void onCalendarClicked(bool picked) override
    {
        answers.push_back(picked);
        // The popup leaves closing to its listener, so it is taken down here, from within its own
        // notification.
        calendar->destroy();
    }
    // Set after both objects exist, because the calendar needs the listener for its construction.
    // It must be set before the popup opens.
    ZRDateTimeCtrlCalendar* calendar = nullptr;
    std::vector<bool> answers;
};

TEST_F(DateTimeCtrlWidget, AStandAlonePopupOpensUpwardAndTellsItsListener)
{
    auto ctrl = makeCtrl(Ctrl::DATE_PART);
    CalendarListener listener;
    ZRDateTimeCtrlCalendar calendar(&listener);
    listener.calendar = &calendar;
    const QPoint corner = window.mapToGlobal(QPoint(100, 110));
    calendar.create(&window, corner, fwktest::makeSystemTime(2024, 2, 29), ZRDateTimeCtrlCalendar::ORIGIN_BOTTOM_LEFT);
    // QRect's bottom row is the last one inside the rectangle, so the corner lies one pixel below
    // it.
    EXPECT_EQ(calendar.geometry().bottomLeft() + QPoint(0, 1), corner);
    EXPECT_EQ(calendar.selectedDate(), QDate(2024, 2, 29));
    ASSERT_EQ(openCalendar(), &calendar);

    clickInWindow(outside, outside->rect().center());
    // Exactly one answer, and false, because the popup was closed without picking a day.
    EXPECT_EQ(listener.answers, std::vector<bool>{false});
    EXPECT_EQ(openCalendar(), nullptr);
    // The listener has already destroyed the popup, so a second call finds nothing to do and says
    // so.
    EXPECT_FALSE(calendar.destroy());
}

} // namespace
