/*
 * Checks the status bar's pane texts, progress bar and calendar popup against a live Data. A test
 * that needs a database writes and opens a new one, then changes engine state or sends the bar a
 * message or input event. After a direct change to Data the test calls the matching update method
 * before reading the pane, while progress messages write the pane themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>

#include "dataengine/Data.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "shell/StatusBar.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/ZRDateTimeCtrlCalendar.h"

using namespace zrplatform;

namespace {

// Member order matters: `path` is built from `folder` and `bar` from `data`. Destruction runs in
// reverse, so the bar goes before its Data and the folder goes last. The destructor body runs
// before that and closes the database while its folder still exists.
class StatusBarTest : public ::testing::Test {
protected:
    StatusBarTest() : path(folder.wide("Notes.fwx")), bar(data)
    {
        bar.resize(1400, 24);
        // A child widget is visible only while its parent is, so the progress bar checks need the
        // bar shown.
        bar.show();
    }
    ~StatusBarTest() override { data.closeDatabase(); }

    void load()
    {
        shelltest::createDatabase(path);
        ASSERT_EQ(shelltest::openAndLoad(data, path), 0);
    }
    // Plays the engine's stopwatch as a sort leaves it.
    zrcommon::ZRStopWatch& sortWatch() { return const_cast<zrcommon::ZRStopWatch&>(data.getSortStopWatch()); }

    fwktest::TemporaryFolder folder;
    std::wstring path;
    dataengine::Data data{true};
    StatusBar bar;
};

TEST_F(StatusBarTest, ProgressMessagesWriteTheFilePane)
{
    load();
    bar.updateFilePane();
    const QString before = bar.paneText(StatusBar::PANE_FILE);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        QString expected;  // empty: the pane stays as it was
        bool barVisible;
    };
    // The rows build on each other, so their order counts. Load and save messages carry the
    // percentage in the upper half of lParam: (40 << 16) | 1 gives 40%. A lower half of 0 still
    // writes the text but hides the progress bar. wParam 0x10000 hides it and keeps the text. Job
    // messages carry the percentage in wParam and the kind of job in lParam; kind 4 and 101% leave
    // the pane alone.
    const Case cases[] = {
        {WM_APP_LOAD_SAVE_PROGRESS, 0xFFFF, (40 << 16) | 1, "Loading  Notes (40%)", true},
        {WM_APP_LOAD_SAVE_PROGRESS, 0xFFFF, (55 << 16) | 7, "Loading  Notes (55%)", true},
        {WM_APP_LOAD_SAVE_PROGRESS, 0x1FFFF, (70 << 16) | 2, "Saving  Notes (70%)", true},
        {WM_APP_LOAD_SAVE_PROGRESS, 0x10000, 0, "", false},
        {WM_APP_LOAD_SAVE_PROGRESS, 0xFFFF, (10 << 16) | 1, "Loading  Notes (10%)", true},
        {WM_APP_LOAD_SAVE_PROGRESS, 0xFFFF, (20 << 16) | 0, "Loading  Notes (20%)", false},
        {WM_APP_FILTER_PROGRESS, 30, 0, "Sorting/filtering Notes (30%)", false},
        {WM_APP_JOB_PROGRESS, 5, 1, "Preparing printout (5%)", false},
        {WM_APP_JOB_PROGRESS, 45, 2, "Exporting CSV (45%)", false},
        {WM_APP_JOB_PROGRESS, 100, 3, "Exporting files (100%)", false},
        {WM_APP_JOB_PROGRESS, 50, 4, "", false},
        {WM_APP_JOB_PROGRESS, 101, 2, "", false},
    };
    // Carries the expected text from row to row: after the 0x10000 row the pane must still read
    // "Saving  Notes (70%)".
    QString shown = before;
    for (const Case& c : cases) {
        EXPECT_EQ(sendMessage(bar.handle(), c.message, c.wParam, c.lParam), 1);
        if (!c.expected.isEmpty())
            shown = c.expected;
        EXPECT_EQ(bar.paneText(StatusBar::PANE_FILE), shown) << c.message << " " << c.wParam << " " << c.lParam;
        EXPECT_EQ(bar.progressBar()->isVisible(), c.barVisible) << c.message << " " << c.wParam;
    }
    // The 20% row set this value even as it hid the bar; the later filter and job percentages
    // leave it there.
    EXPECT_EQ(bar.progressBar()->value(), 20);
}

TEST_F(StatusBarTest, FilePaneShowsTheDatabaseAndItsTimes)
{
    bar.updateFilePane();
    EXPECT_EQ(bar.paneText(StatusBar::PANE_FILE), "[no database]");
    load();
    bar.updateFilePane();
    // Real durations vary, so only their form is checked: seconds with two decimals.
    EXPECT_TRUE(QRegularExpression("^Notes \\(loaded in \\d+\\.\\d\\ds\\)$").match(bar.paneText(StatusBar::PANE_FILE)).hasMatch())
        << bar.paneText(StatusBar::PANE_FILE).toStdString();
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
    bar.updateFilePane();
    EXPECT_TRUE(QRegularExpression("^Notes \\(loaded in \\d+\\.\\d\\ds, saved in \\d+\\.\\d\\ds\\)$")
                    .match(bar.paneText(StatusBar::PANE_FILE))
                    .hasMatch())
        << bar.paneText(StatusBar::PANE_FILE).toStdString();
    fwktest::grabWidget(bar, "status-bar-loaded-saved");
}

TEST_F(StatusBarTest, ItemCountShowsTheLastCompletedSortTime)
{
    load();
    bar.updateItemCount();
    EXPECT_EQ(bar.paneText(StatusBar::PANE_ITEMS), "0 item(s) (0)");
    // 3500 - 1000 = 2500 ticks must read as 2.50s, a millisecond per tick.
    sortWatch().startTick = 1000;
    sortWatch().stopTick = 3500;
    sortWatch().stopped = true;
    bar.updateItemCount();
    EXPECT_EQ(bar.paneText(StatusBar::PANE_ITEMS), "0 item(s) (0), sorted in 2.50s");
    // A new sort has started: its stopwatch runs, the last completed time stays.
    sortWatch().startTick = 9000;
    // stopTick still holds 3500, so a time taken from the running watch would be 3500 - 9000,
    // below zero.
    sortWatch().stopped = false;
    bar.updateItemCount();
    EXPECT_EQ(bar.paneText(StatusBar::PANE_ITEMS), "0 item(s) (0), sorted in 2.50s");
}

TEST_F(StatusBarTest, DateTimePaneUsesTheDatabaseMasks)
{
    load();
    dataengine::Properties properties = *data.getProperties();
    // The system format is turned off so that the two masks decide the text.
    properties.use_system_datetime_format = false;
    properties.date_mask = L"D.M.Y";
    properties.time_mask = L"H:i";
    data.setProperties(properties);
    bar.updateDateTimePane();
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$").match(bar.paneText(StatusBar::PANE_DATE_TIME)).hasMatch())
        << bar.paneText(StatusBar::PANE_DATE_TIME).toStdString();
}

TEST_F(StatusBarTest, DoubleClickOpensTheCalendarOnTheDatePaneOnly)
{
    const QList<QLabel*> panes = bar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_GE(panes.size(), 3);
    for (QWidget* other : {static_cast<QWidget*>(panes[1]), static_cast<QWidget*>(panes[2]),
                           static_cast<QWidget*>(bar.progressBar())}) {
        // geometry() is in the parent's coordinates, so for the bar's direct children this point
        // fits a click sent to the bar itself.
        const QPoint centre = other->geometry().center();
        QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_EQ(bar.calendar(), nullptr);
    }
    QTest::mouseDClick(panes[0], Qt::LeftButton);
    ASSERT_NE(bar.calendar(), nullptr);
    EXPECT_TRUE(bar.calendar()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), bar.calendar());
}

TEST_F(StatusBarTest, TheCalendarStaysForADayAndGoesForEscapeOrAClickOutside)
{
    auto* datePane = bar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).at(0);
    const auto openCalendar = [&] {
        QTest::mouseDClick(datePane, Qt::LeftButton);
        return QPointer<zrgui::ZRDateTimeCtrlCalendar>(bar.calendar());
    };
    const auto gone = [&](const QPointer<zrgui::ZRDateTimeCtrlCalendar>& calendar) {
        // Deletion may need the event loop, hence the wait; the QPointer turns null by itself, so
        // a deleted calendar is never touched.
        return QTest::qWaitFor([&] { return calendar.isNull(); }, 5000) && bar.calendar() == nullptr &&
               QApplication::activePopupWidget() == nullptr;
    };

    // A day picked with the keyboard leaves the popup open; Escape closes it and the popup goes.
    QPointer<zrgui::ZRDateTimeCtrlCalendar> calendar = openCalendar();
    ASSERT_TRUE(calendar);
    QTest::keyClick(calendar->windowHandle(), Qt::Key_Right);
    QTest::keyClick(calendar->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(bar.calendar(), calendar.data());
    EXPECT_TRUE(calendar->isVisible());
    QTest::keyClick(calendar->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(gone(calendar)) << "Escape closes the calendar";

    // A press outside the popup closes it too, and the bar can open a new one.
    calendar = openCalendar();
    ASSERT_TRUE(calendar);
    // In the popup's own coordinates: 20 pixels left of its edge and 20 below its height, so
    // outside on both axes.
    const QPoint outside(-20, calendar->height() + 20);
    QTest::mousePress(calendar->windowHandle(), Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_TRUE(gone(calendar)) << "a click outside closes the calendar";
    calendar = openCalendar();
    EXPECT_TRUE(calendar && calendar->isVisible());
}

} // namespace
