// A database with date and time masks and a decimal point of its own, open in the program: the item list,
// the search, the form window and the alarms dialog show and read its values in its format, not in the
// defaults; once it is closed, the defaults are back. Confirming thousands of its due alarms at once, each a change
// that the list hears of, leaves every item listed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <chrono>
#include <list>
#include <set>
#include <utility>

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "dataengine/Alarm.h"
#include "dataengine/AppServices.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/ProgramHelpers.h"
#include "dataview/DataDialog.h"
#include "platform/Clock.h"
#include "platform/ProfileStore.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/UserDataList.h"
#include "shell/AlarmsDlg.h"
#include "shell/BrindleApp.h"
#include "shell/DataFrameData.h"
#include "shell/DatabaseLifeCycle.h"
#include "shell/InstanceHandshake.h"
#include "shell/MainFrame.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/SystemTimes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/SimpleBrowser.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/ZRDateTimeCtrl.h"
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRRichEditCtrl.h"

using namespace preview_mode;
using dataengine::Alarm;
using fwktest::makeSystemTime;

namespace {

// The order id of the visit form's alarm field.
constexpr int kDueField = 1;

constexpr const wchar_t* kOwnDateTimeMask = L"D.M.Y H:i";

void useClock(const SYSTEMTIME& now)
{
    const std::int64_t seconds = *zrplatform::secondsFromLocalTime(now);
    zrplatform::Clock::setSource([seconds] { return seconds; });
}

// Written as the program writes a database: masks "D.M.Y" and "H:i" and the decimal comma, a form of
// visits (title, a one-time alarm, a fee, a day; each a column of the list) whose two items are filed
// under Home, which the saved search criteria check.
void writeDatabase(const std::wstring& path)
{
    previewtest::PreviewTestDatabase db;
    dataengine::Properties properties = *db.data.getProperties();
    properties.use_system_datetime_format = false;
    properties.date_mask = L"D.M.Y";
    properties.time_mask = L"H:i";
    properties.use_system_dec_point = false;
    properties.decimal_point = L',';
    db.data.setProperties(properties);

    dataengine::Entity visit(L"Visit");
    visit.addField(L"Title", dataengine::TYPE_TEXT, dataengine::REP_EDITBOX, dataengine::STYLE_DESCRIPTION,
                   {10, 10, 300, 30}, false);
    visit.addField(L"Due", dataengine::TYPE_ALARM, dataengine::REP_ALARM, dataengine::STYLE_DESCRIPTION,
                   {10, 40, 300, 140}, false);
    visit.addField(L"Fee", dataengine::TYPE_FLOAT, dataengine::REP_EDITBOX, dataengine::STYLE_DESCRIPTION,
                   {10, 150, 300, 170}, false);
    visit.addField(L"Day", dataengine::TYPE_DATE, dataengine::REP_DATETIME, dataengine::STYLE_DESCRIPTION,
                   {10, 180, 300, 200}, false);
    db.data.saveEntityDef(visit);

    const auto add = [&](const wchar_t* title, const SYSTEMTIME& due, const wchar_t* fee, const wchar_t* day) {
        std::wstring alarm;
        {
            const dataengine::DatabaseScope scope(*db.data.getConnection());
            alarm = Alarm(due, Alarm::PERIOD_ONCE, 0, true).toString();
        }
        db.addItem(visit, {title, alarm, fee, dataengine::storedDateFromText(day, L"Y-M-D")}, L"Home");
    };
    add(L"Dentist", makeSystemTime(2026, 3, 20, 8, 0), L"2.5", L"2026-03-21");
    add(L"Plumber", makeSystemTime(2026, 3, 30, 10, 30), L"40", L"2026-03-31");
    db.filterBy({L"Home"});
    if (db.data.runUpdate(true, path) != 0)
        throw std::runtime_error("the test database could not be written");
}

// Autosave off for as long as it lives.
struct NoAutosave {
    const bool before = std::exchange(dataengine::getSettings().autosave, false);
    ~NoAutosave() { dataengine::getSettings().autosave = before; }
};

class DatabaseFormatsDriveTest : public fwktest::GuiTest {
protected:
    DatabaseFormatsDriveTest() : data(*getData()), frameData(data)
    {
        previewtest::installDispatcher();
        useClock(makeSystemTime(2026, 3, 19, 12, 0));
        writeDatabase(folder.wide("Visits.fwx"));
        EXPECT_EQ(shelltest::openAndLoad(data, folder.wide("Visits.fwx")), 0);
        frame = new MainFrame(frameData, std::make_unique<shelltest::FakeTray>(true), profile);
        frame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
            return mode == 120 ? new ListTreeSplitter(data, host, parent) : nullptr;
        });
        EXPECT_TRUE(frame->create());
        frame->setDatabaseLifeCycle(std::make_unique<DatabaseLifeCycle>(*frame, data, nullptr));
        frame->resize(1000, 640);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    ~DatabaseFormatsDriveTest() override
    {
        delete frame.data();
        data.closeDatabase();
        zrplatform::Clock::setSource(nullptr);
    }

    ListTreeSplitter& browser() { return *static_cast<ListTreeSplitter*>(frame->getModeView()); }
    UserDataList& list() { return *browser().getLeftPane()->getList(); }
    // The preview mode shown and its list filled: activating the view starts the list's first run.
    void showList()
    {
        frame->showPreviewMode();
        ASSERT_NE(frame->getModeView(), nullptr);
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(data);
    }
    void waitForList(const std::function<void()>& action)
    {
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        action();
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(data);
    }
    std::vector<std::string> row(int index)
    {
        std::vector<std::string> texts;
        const QAbstractItemModel& model = *list().getModel();
        for (int column = 0; column < model.columnCount(); ++column)
            texts.push_back(model.data(model.index(index, column), Qt::DisplayRole).toString().toStdString());
        return texts;
    }
    std::string shownIn(const std::wstring& stored, const std::wstring& mask)
    {
        return zrcommon::toUTF8(dataengine::storedDateToText(stored, mask));
    }

    fwktest::ScopedTimeZone zone{fwktest::kCentralEurope};
    fwktest::TemporaryFolder folder;
    dataengine::Data& data;
    previewtest::RecordingHost host;
    DataFrameData frameData;
    zrplatform::ProfileStore profile{folder.wide("profile")};
    QPointer<MainFrame> frame;
};

TEST_F(DatabaseFormatsDriveTest, TheListTheSearchTheFormAndTheAlarmsDialogShowTheOpenDatabasesFormats)
{
    ASSERT_NE(dataengine::Properties().getDateTimeMask(), kOwnDateTimeMask) << "the defaults differ";
    ASSERT_NO_FATAL_FAILURE(showList());

    // The list: every value and both dates of the item in the database's masks and with its decimal comma.
    ASSERT_EQ(list().getRowCount(), 2);
    const int dentistRow = row(0).at(0) == "Dentist" ? 0 : 1;
    const dataengine::Entity dentist = data.getUserItem(list().getItemId(dentistRow));
    EXPECT_EQ(row(dentistRow), (std::vector<std::string>{"Dentist", "20.03.2026 08:00", "2,5", "21.03.2026",
                                                shownIn(dentist.creationdate, kOwnDateTimeMask),
                                                shownIn(dentist.modificationdate, kOwnDateTimeMask)}));
    fwktest::grabWidget(*frame, QStringLiteral("database-formats-list"));

    // The search finds what the list shows.
    waitForList([&] { QTest::keyClicks(browser().getLeftPane()->getSearchPanel()->getSearchText(), "20.03.2026"); });
    QTest::qWait(SearchPanel::SEARCH_DELAY_MS + 100);
    previewtest::settle(data);
    ASSERT_EQ(list().getRowCount(), 1);
    EXPECT_EQ(row(0).at(0), "Dentist");

    // The form window: the alarm's start and next launch, the fee and the day, as the database writes them.
    const QRect firstRow = list().visualRect(list().getModel()->index(0, 0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser().getLeftPane()->isFormShown(); }, 10000));
    QWidget& form = *browser().getLeftPane()->getForm()->getClientWindow();
    QLineEdit* nextLaunch = form.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(nextLaunch, nullptr);
    std::multiset<std::string> shown;
    for (const zrgui::ZRRichEditCtrl* edit : form.findChildren<zrgui::ZRRichEditCtrl*>())
        shown.insert(zrcommon::toUTF8(edit->getWindowText()));
    for (const zrgui::ZRDateTimeCtrl* control : form.findChildren<zrgui::ZRDateTimeCtrl*>())
        shown.insert(zrcommon::toUTF8(control->getWindowText()));
    shown.insert(nextLaunch->text().toStdString());
    EXPECT_EQ(shown, (std::multiset<std::string>{"Dentist", "20.03.2026 08:00", "20.03.2026 08:00", "2,5",
                                                 "21.03.2026"}));

    // A start typed in the database's format is read in it: the next launch follows, and Save stores it.
    QLineEdit* startDate = nullptr;
    for (zrgui::ZRDateTimeCtrl* control : form.findChildren<zrgui::ZRDateTimeCtrl*>())
        if (control->getWindowText() == L"20.03.2026 08:00")
            startDate = control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(startDate, nullptr);
    startDate->setFocus();
    startDate->selectAll();
    QTest::keyClicks(startDate, QStringLiteral("24.03.2026"));
    EXPECT_EQ(nextLaunch->text(), QStringLiteral("24.03.2026 08:00"));
    fwktest::grabWidget(*frame, QStringLiteral("database-formats-form"));
    QToolBar* standard = frame->findChild<QToolBar*>(QStringLiteral("standardToolBar"));
    QWidget* save = nullptr;
    for (QAction* action : standard->actions())
        if (action->text() == QStringLiteral("Save"))
            save = standard->widgetForAction(action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, 5000));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !data.getUpdateThread().isRunning() && !data.isModified(); }, 10000));
    EXPECT_EQ(zrcommon::formatDateTime(L"Y-M-D H:i", Alarm(data.getUserItem(dentist.id).fields.at(kDueField).value).start),
              L"2026-03-24 08:00");
    QTest::mouseClick(browser().getLeftPane()->getFormToolBar()->widgetForAction(
                          browser().getLeftPane()->getToolBarAction(ListTreeSplitter::ID_EXIT)),
                      Qt::LeftButton);
    ASSERT_FALSE(browser().getLeftPane()->isFormShown());

    // The alarms dialog, opened by the frame's timer once the alarm is due.
    QString page;
    auto answered = fwktest::whenModal<AlarmsDlg>([&](AlarmsDlg* dialog) {
        page = dialog->browser()->toPlainText();
        fwktest::grabWidget(*dialog, QStringLiteral("database-formats-alarms"));
        QTest::mouseClick(dialog->button(AlarmsDlg::ACTION_LATER, false), Qt::LeftButton);
    });
    useClock(makeSystemTime(2026, 3, 24, 9, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, 10000));
    EXPECT_TRUE(page.contains(QStringLiteral("Due\n24.03.2026 08:00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Fee\n2,5"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Day\n21.03.2026"))) << page.toStdString();

    delete frame.data();
    data.closeDatabase();
    EXPECT_EQ(dataengine::getProperties()->getDateTimeMask(), dataengine::Properties().getDateTimeMask())
        << "no database open: the defaults";
}

TEST_F(DatabaseFormatsDriveTest, ConfirmingManyDueAlarmsAtOnceLeavesEveryItemListed)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    ASSERT_EQ(list().getRowCount(), 2);

    // No save of the visits holds the alarm timer back, which keeps a sanitizer's build of this test quick.
    const NoAutosave noAutosave;
    // Visits due this morning, filed where the shown ones are and stored at once: confirming them all stores each in
    // turn, and the list hears of each.
    constexpr int kDueVisits = 20000;
    const dataengine::Entity shown = data.getUserItem(list().getItemId(0));
    const dataengine::Entity visit = data.getEntityDef(shown.defid);
    std::list<dataengine::UserEntity> visits;
    {
        const dataengine::DatabaseScope scope(*data.getConnection());
        const std::wstring due = Alarm(makeSystemTime(2026, 3, 19, 8, 0), Alarm::PERIOD_ONCE, 0, true).toString();
        for (int i = 0; i < kDueVisits; ++i) {
            dataengine::UserEntity item;
            item.defid = visit.defid;
            item.updateFromDefinition(visit, true);
            item.fields.at(0).value = L"Visit " + std::to_wstring(i);
            item.fields.at(kDueField).value = due;
            item.cats_mask = shown.cats_mask;
            visits.push_back(std::move(item));
        }
    }
    // A sanitizer's build runs this test several times slower than the Debug build: the waits allow minutes.
    constexpr std::chrono::minutes kSlowBuild(5);
    constexpr int kSlowBuildMs = static_cast<int>(std::chrono::milliseconds(kSlowBuild).count());
    QString title;
    auto answered = fwktest::whenModal<AlarmsDlg>(
        [&](AlarmsDlg* dialog) {
            title = dialog->windowTitle();
            QTest::mouseClick(dialog->button(AlarmsDlg::ACTION_CONFIRM, true), Qt::LeftButton);
        },
        kSlowBuild);
    data.saveUserItems(visits, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, kSlowBuildMs));
    EXPECT_EQ(title, QStringLiteral("1 alarm out of %1").arg(kDueVisits));
    // The list hears of each confirmed item.
    previewtest::settle(data);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !data.getSortFilterThread().isRunning() && list().getRowCount() == kDueVisits + 2; },
        kSlowBuildMs));
    EXPECT_TRUE(data.getDueAlarmItems(zrcommon::getCurrentTime()).empty());
}

} // namespace
