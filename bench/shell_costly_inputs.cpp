// Databases that cost more than they are worth unless the engine and the window are careful: a form of 100,000 fields,
// a chain of categories 2,000 deep, 10,000 categories side by side, 50,000 forms, one field value of 20 MB, a category
// and a form each named with 20 MB, a field labelled with 20 MB that heads a column of the list, a label field of 20 MB
// and a file named with it, a combo box of 100,000 entries that is the description of 100,000 items, and a combo box
// entry of 20 MB that is the description of 100 items. Each is opened by the engine alone and by the program on the
// offscreen platform, each in a fresh process of this program; it prints the seconds until the load has ended (for the
// program: until the category tree and the item list are filled and the event loop runs again) and the peak memory of
// the process (for the engine also the seconds of its own search run over every field of every item for a text that
// none holds, after it); the program's peak is taken once the list has been painted and a click on its first row has
// repainted it, as a user's first look and click, or, where the list is empty, once Ctrl+N has shown a new item or a
// message. Where the list has rows, a double-click then opens the first row's item: the seconds until its form is
// painted and the peak memory after it; then the print preview of that item, from the menu to its first page painted
// (or to the message that refuses it), with the longest wait of the event loop meanwhile and the peak memory after it.
// For the large value the memory is also given over that of the same database with a value of one character, per byte
// of the value; the same database is also opened with the large value stored as the search criteria's text. The form
// named with 20 MB, the field labelled with 20 MB and the 10,000 categories are also taken into the designer: the
// seconds from Design to its forms list painted, then, where there is a form, from a double-click on the first form to
// its first field clicked and painted. 100,000 items whose alarms are all due are opened by the program until the
// alarms dialog shows, and "Confirm all" is clicked in it, with the longest wait of the event loop from then until the
// list is filled again; so are 100,000 such items whose titles are unique. A note
// filed under every level of a chain of categories 2,000 deep is opened as the other cases open their first row, and a
// category of 10,000 children that hold an item each is deleted from the program's category tree; in another run, "All
// categories" checks every category of that tree. A database whose date mask is 100,000 characters long is refused: the
// engine's seconds, peak memory and result, and the program's seconds from its start to the message that says so, with
// the peak memory then.
#include "bench/CostlyDatabases.h"
#include "bench/EngineOpen.h"
#include "bench/ItemListDriver.h"
#include "bench/SelfSpawn.h"
#include "common/SystemTimes.h"
#include "dataengine/SearchData.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"
#include "edit_mode/EditSplitterWnd.h"
#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "platform/AllocatorSettings.h"
#include "platform/FilePath.h"
#include "platform/MessageDispatcher.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/EntityDefsListCtrl.h"
#include "preview_mode/EntityListDlg.h"
#include "preview_mode/UserDataList.h"
#include "shell/AlarmsDlg.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PrintExportJobs.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/ZRTreeNode.h"
#include "zrimex/printview/ZRPreviewCtrl.h"
#include "zrimex/printview/ZRPrintViewDlg.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int FIELDS = 100000;
constexpr int DEPTH = 2000;
constexpr int FLAT_CATEGORIES = 10000;
constexpr int FORMS = 50000;
constexpr int ENTRIES = 100000;
constexpr int CHOOSING_ITEMS = 100000;
constexpr int ENTRY_CHOOSERS = 100;
constexpr int DUE_ALARMS = 100000;
constexpr int FILED_CHILDREN = 10000;
constexpr size_t VALUE_CHARACTERS = 20u << 20;
constexpr size_t MASK_CHARACTERS = 100000;
constexpr int MASKED_ITEMS = 1000;
const char* const OPEN_ALONE = "--open-alone";
const char* const START_PROGRAM = "--start-program";
const char* const START_DESIGN = "--start-design";
const char* const START_ALARMS = "--start-alarms";
const char* const START_DELETION = "--start-deletion";
const char* const START_REFUSED = "--start-refused";
const char* const START_CHECK_ALL = "--start-check-all";
const char* const WRITE = "--write";

const fwktest::TemporaryFolder& folder()
{
    static const fwktest::TemporaryFolder f;
    return f;
}

std::string database(const char* name, const std::function<void(const std::wstring&)>& write)
{
    const std::wstring file = folder().wide(name);
    if (!std::filesystem::exists(file))
        write(file);
    return zrplatform::toFilePath(file).string();
}

std::string wideFormDatabase()
{
    return database("wide.fwx", [](const std::wstring& file) { benchdata::writeWideFormDatabase(file, FIELDS); });
}

std::string deepChainDatabase()
{
    return database("deep.fwx", [](const std::wstring& file) { benchdata::writeDeepChainDatabase(file, DEPTH); });
}

std::string noteUnderEveryLevelDatabase()
{
    return database("deep-note.fwx",
                    [](const std::wstring& file) { benchdata::writeDeepChainDatabase(file, DEPTH, true); });
}

std::string flatCategoriesDatabase()
{
    return database("flat.fwx",
                    [](const std::wstring& file) { benchdata::writeFlatCategoriesDatabase(file, FLAT_CATEGORIES); });
}

// The date mask is the program's own, over and over.
void writeLongDateMaskDatabase(const std::wstring& file)
{
    std::wstring mask;
    while (mask.size() < MASK_CHARACTERS)
        mask += L"Y-M-D-";
    benchdata::writeLongDateMaskDatabase(file, mask, MASKED_ITEMS);
}

std::string longDateMaskDatabase()
{
    return database("mask.fwx", writeLongDateMaskDatabase);
}

std::string manyFormsDatabase()
{
    return database("forms.fwx", [](const std::wstring& file) { benchdata::writeManyFormsDatabase(file, FORMS); });
}

std::string largeValueDatabase()
{
    return database("large.fwx", [](const std::wstring& file) {
        benchdata::writeLargeValueDatabase(file, benchdata::largeText(VALUE_CHARACTERS));
    });
}

std::string largeSearchDatabase()
{
    return database("searched.fwx", [](const std::wstring& file) {
        benchdata::writeLargeValueDatabase(file, benchdata::largeText(VALUE_CHARACTERS),
                                           benchdata::AlsoInProperties::searchText);
    });
}

std::string largeGuidDatabase()
{
    return database("guid.fwx", [](const std::wstring& file) {
        benchdata::writeLargeValueDatabase(file, benchdata::largeText(VALUE_CHARACTERS),
                                           benchdata::AlsoInProperties::databaseGuid);
    });
}

// A name is one line: the text's line breaks become blanks.
std::wstring longName()
{
    std::wstring name = benchdata::largeText(VALUE_CHARACTERS);
    std::replace_if(name.begin(), name.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    return name;
}

std::string longCaptionsDatabase()
{
    return database("captions.fwx",
                    [](const std::wstring& file) { benchdata::writeLongCaptionsDatabase(file, longName()); });
}

std::string longNamesDatabase()
{
    return database("names.fwx", [](const std::wstring& file) { benchdata::writeLongNamesDatabase(file, longName()); });
}

std::string longLabelDatabase()
{
    return database("label.fwx", [](const std::wstring& file) { benchdata::writeLongLabelDatabase(file, longName()); });
}

void writeManyEntriesDatabase(const std::wstring& file)
{
    benchdata::writeComboDatabase(file, ENTRIES, CHOOSING_ITEMS,
                                  [](int v) { return zrplatform::formatString(L"Entry %d", v); });
}

std::string manyEntriesDatabase()
{
    return database("entries.fwx", writeManyEntriesDatabase);
}

void writeLongEntryDatabase(const std::wstring& file)
{
    benchdata::writeComboDatabase(file, 1, ENTRY_CHOOSERS, [](int) { return longName(); });
}

std::string longEntryDatabase()
{
    return database("entry.fwx", writeLongEntryDatabase);
}

std::string dueAlarmsDatabase()
{
    return database("alarms.fwx",
                    [](const std::wstring& file) { benchdata::writeDueAlarmsDatabase(file, DUE_ALARMS); });
}

std::string dueAlarmsWithUniqueTitlesDatabase()
{
    return database("alarms-unique.fwx", [](const std::wstring& file) {
        benchdata::writeDueAlarmsDatabase(file, DUE_ALARMS, dataengine::STYLE_UNIQUE);
    });
}

// Named by the run that takes it: the deletion's run leaves the database without the children.
std::string filedChildrenDatabase(const char* name)
{
    return database(name,
                    [](const std::wstring& file) { benchdata::writeFiledChildrenDatabase(file, FILED_CHILDREN); });
}

std::string smallValueDatabase()
{
    return database("small.fwx", [](const std::wstring& file) { benchdata::writeLargeValueDatabase(file, L"x"); });
}

// The process's own high-water mark of resident memory: ru_maxrss would carry the parent's across exec.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Runs this program again with the arguments and returns what it printed; empty when it failed.
std::string runChild(const std::vector<std::string>& arguments)
{
    pid_t child = 0;
    int output = -1;
    if (!benchdata::spawnSelf(arguments, child, output))
        return std::string();
    std::string printed;
    std::array<char, 256> buffer{};
    for (ssize_t got = 0; (got = ::read(output, buffer.data(), buffer.size())) > 0;)
        printed.append(buffer.data(), static_cast<size_t>(got));
    return fwktest::endedWell(child, output) ? printed : std::string();
}

// The seconds the engine's run of a search of every field of every item for a text that none holds takes, case
// ignored.
double searchEveryField(dataengine::Data& data)
{
    dataengine::SortFilterRequest request;
    request.searchData = dataengine::SearchData(dataengine::TYPE_ALL, L"Zebra quartz", false, false);
    request.flags = dataengine::SortFilterRequest::SCAN_ALL;
    const auto start = std::chrono::steady_clock::now();
    const bool ran = data.sortFilter(request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ran && data.getSortedItemList().getCount() == 0 ? seconds : -1;
}

// Child: the engine alone opens and loads the database; prints the seconds and the peak memory of the load, its
// result, and the seconds of a search in it.
int openAlone(const char* path)
{
    double peak = 0, searched = 0;
    const benchdata::EngineOpen open = benchdata::openWithEngine(path, [&](dataengine::Data& data) {
        peak = peakMegabytes();
        searched = searchEveryField(data);
    });
    // A refused load never reached the callback.
    if (open.result != 0)
        peak = peakMegabytes();
    std::printf("%.6f %.1f %d %.6f\n", open.seconds, peak, open.result, searched);
    return 0;
}

int countTreeItems(QTreeWidget* tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

// Runs the event loop until the widget has been painted after `action`; false when that did not happen in a minute.
bool paintedAfter(QWidget& widget, const std::function<void()>& action)
{
    QElapsedTimer clock;
    QEventLoop loop;
    benchdriver::RepaintWatch watch(widget, clock, [&loop] { loop.quit(); });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    watch.arm();
    action();
    if (watch.painted() < 0)
        loop.exec();
    return watch.painted() >= 0;
}

// The list painted, then a click on its first row: the seconds from the click to the repainted list, -1 when
// either paint did not come.
double clickFirstRow(preview_mode::UserDataList& list)
{
    if (!paintedAfter(*list.viewport(), [&list] { list.viewport()->update(); }))
        return -1;
    QElapsedTimer clock;
    clock.start();
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    if (!paintedAfter(*list.viewport(), [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row); }))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// Ctrl+N in the list: the seconds until the new item is shown or a message (answered at once) has come, -1
// when neither came; `refused` tells whether it was a message. Where the database has several forms, the choice
// of form is taken as it comes, with Enter on the one it has selected.
double pressNew(MainFrame& frame, preview_mode::UserDataList& list, bool& refused)
{
    refused = false;
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [&refused] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            refused = true;
            box->done(QMessageBox::Ok);
        } else if (auto* choice = qobject_cast<preview_mode::EntityListDlg*>(modal)) {
            QTest::keyClick(choice->getList(), Qt::Key_Return);
        }
    });
    answer.start();
    auto* splitter = dynamic_cast<preview_mode::ListTreeSplitter*>(frame.getModeView());
    QElapsedTimer clock;
    clock.start();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_N, Qt::ControlModifier);
    const bool answered =
        QTest::qWaitFor([&] { return refused || splitter->getLeftPane()->isFormShown(); }, 600000);
    return answered ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : -1;
}

// A double-click on the first row: the seconds until its item's form has been painted, -1 when it was not.
double openFirstRow(MainFrame& frame, preview_mode::UserDataList& list)
{
    auto* splitter = dynamic_cast<preview_mode::ListTreeSplitter*>(frame.getModeView());
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    if (!QTest::qWaitFor([&] { return splitter->getLeftPane()->isFormShown(); }, 600000))
        return -1;
    QWidget& form = *splitter->getLeftPane()->getForm()->getClientWindow();
    if (!paintedAfter(form, [&form] { form.update(); }))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The command of the main window with that text, as its menu or toolbar shows it; null when it has none.
QAction* commandNamed(MainFrame& frame, const QString& text)
{
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    return nullptr;
}

// A timer of 1 ms, from start() on, that keeps the longest wait of the event loop between two of its ticks and runs
// `onTick` at each tick (to answer a modal window, which runs a loop of its own).
class StallProbe {
public:
    explicit StallProbe(std::function<void()> onTick = [] {})
    {
        m_Tick.setInterval(1);
        QObject::connect(&m_Tick, &QTimer::timeout, [this, onTick = std::move(onTick)] {
            const qint64 now = m_Clock.elapsed();
            m_Longest = std::max(m_Longest, now - m_LastTick);
            m_LastTick = now;
            onTick();
        });
    }
    void start()
    {
        m_Clock.start();
        m_Tick.start();
    }
    // Forgets the waits so far: the longest is counted from now.
    void restart()
    {
        m_Longest = 0;
        m_LastTick = m_Clock.elapsed();
    }
    const QElapsedTimer& clock() const { return m_Clock; }
    double seconds() const { return static_cast<double>(m_Clock.nsecsElapsed()) / 1e9; }
    double longestStall() const { return static_cast<double>(m_Longest) / 1000.0; }

private:
    QElapsedTimer m_Clock;
    QTimer m_Tick;
    qint64 m_LastTick = 0;
    qint64 m_Longest = 0;
};

// The print preview of the open item, started from its menu entry, the page setup that comes first taken as it
// stands: the seconds until the preview's first page is painted or a message (answered at once) has refused
// it, -1 when neither came; `refused` tells whether it was a message; `longestStall` is the longest wait of
// the event loop meanwhile, in seconds.
double previewOpenItem(MainFrame& frame, bool& refused, double& longestStall)
{
    refused = false;
    QAction* preview = commandNamed(frame, QStringLiteral("Print preview"));
    if (preview == nullptr)
        return -1;
    StallProbe probe([&refused] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            refused = true;
            message->done(QMessageBox::Ok);
        } else if (auto* pageSetup = qobject_cast<QDialog*>(modal)) {
            pageSetup->accept();
        }
    });
    probe.start();
    preview->trigger();
    printview::ZRPrintViewDlg* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = frame.getPrintExportJobs()->getPreviewDialog();
            return refused || (dialog != nullptr && dialog->isVisible());
        },
        600000);
    if (!shown || (!refused && !paintedAfter(*dialog->previewCtrl(), [dialog] { dialog->previewCtrl()->update(); })))
        return -1;
    longestStall = probe.longestStall();
    return probe.seconds();
}

// The program started on the database on the offscreen platform, with folders of its own beside the database, and
// handed to `work` with a clock that runs from the start; answers what `work` answers, or 1 when the start failed.
int runProgram(const char* path, const std::function<int(BrindleApp&, const QElapsedTimer&)>& work)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchdata::useProgramFolders(std::filesystem::path(path).parent_path() / "home");
    int argc = 2;
    std::string program = "fwk";
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    QElapsedTimer clock;
    clock.start();
    BrindleApp app(argc, argv);
    if (!app.initInstance())
        return 1;
    return work(app, clock);
}

// Whether the program's load of the database at `wanted` has ended: its window is up, the database is open and
// first among the recent ones, and no update runs.
bool loadEnded(BrindleApp& app, const std::wstring& wanted)
{
    dataengine::Data& data = *app.getData();
    const auto& recent = app.getSettings().database_paths;
    return app.getMainWindow() != nullptr && !data.getUpdateThread().isRunning() && !recent.empty() &&
           recent.front() == wanted && data.isOpen();
}

// The program's first steps on the database: prints the seconds until the load has ended and the window
// has filled the category tree and the item list, the peak memory after the user's next step, the tree's and
// the list's rows, the seconds of that step (a click on the first row, or Ctrl+N in an empty list), whether
// Ctrl+N was answered by a message, and, where there are rows, the seconds of a double-click that opens the
// first row's item and the peak memory after it, then the seconds of that item's print preview, whether a
// message refused it, its longest stall and the peak memory after it.
int takeFirstSteps(BrindleApp& app, const QElapsedTimer& clock, const std::wstring& wanted)
{
    dataengine::Data& data = *app.getData();
    qint64 loaded = 0;
    int treeRows = 0, listRows = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!loadEnded(app, wanted))
            return;
        MainFrame* frame = app.getMainWindow();
        auto* tree = frame->findChild<preview_mode::CatsTreeCtrl*>();
        auto* list = frame->findChild<preview_mode::UserDataList*>();
        if (!tree || !list)
            return;
        // The list fills from its own worker: the load has ended for the user once it has rows, or none to have.
        listRows = list->model() ? list->model()->rowCount() : 0;
        if (listRows < static_cast<int>(data.getSerializator().getUserDataSet().size()))
            return;
        loaded = clock.elapsed();
        treeRows = countTreeItems(tree);
        QCoreApplication::exit(0);
    });
    watch.start();
    QTimer::singleShot(300000, [] { QCoreApplication::exit(1); });
    if (app.exec() != 0)
        return 1;
    watch.stop();
    auto* list = app.getMainWindow()->findChild<preview_mode::UserDataList*>();
    bool refused = false;
    const double step = listRows > 0 ? clickFirstRow(*list) : pressNew(*app.getMainWindow(), *list, refused);
    const double peak = peakMegabytes();
    const double opened = listRows > 0 && step >= 0 ? openFirstRow(*app.getMainWindow(), *list) : 0;
    const double openedPeak = peakMegabytes();
    double previewStall = 0;
    bool previewRefused = false;
    const double previewed =
        listRows > 0 && opened >= 0 ? previewOpenItem(*app.getMainWindow(), previewRefused, previewStall) : 0;
    std::printf("%.6f %.1f %d %d %.6f %d %.6f %.1f %.6f %d %.6f %.1f\n", loaded / 1000.0, peak, treeRows, listRows,
                step, refused ? 1 : 0, opened, openedPeak, previewed, previewRefused ? 1 : 0, previewStall,
                peakMegabytes());
    return step < 0 || opened < 0 || previewed < 0 ? 1 : 0;
}

// Child: the program started on the database, and its first steps.
int startProgram(const char* path)
{
    return runProgram(path, [path](BrindleApp& app, const QElapsedTimer& clock) {
        return takeFirstSteps(app, clock, zrplatform::fromFilePath(path));
    });
}

// Calls `shown` once with the first modal window of type T, from `poll`'s timer, which it starts: a modal runs its
// own loop inside the handler that opened it, so it is looked for from a timer, not from outside.
template <typename T>
void onFirstModal(QTimer& poll, std::function<void(T&)> shown)
{
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&poll, shown = std::move(shown)] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll.stop();
            shown(*modal);
        }
    });
    poll.start();
}

// Child: the program started on a database it refuses; prints the seconds from the start until its message came and
// the peak memory then, and the message on a line of its own.
int startRefused(const char* path)
{
    return runProgram(path, [](BrindleApp& app, const QElapsedTimer& clock) {
        double shown = 0, peak = 0;
        QString text;
        QTimer poll;
        onFirstModal<QMessageBox>(poll, [&](QMessageBox& box) {
            shown = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            peak = peakMegabytes();
            text = box.text();
            box.done(QMessageBox::Ok);
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(300000, [] { QCoreApplication::exit(1); });
        if (app.exec() != 0)
            return 1;
        std::printf("%.6f %.1f\n%s\n", shown, peak, text.toUtf8().constData());
        return 0;
    });
}

// Design on the toolbar once the load has ended; prints the seconds from Design to the forms list painted with
// every form and the peak memory after it, then the seconds from a double-click on the first form to its first field
// clicked and the form painted again, and the peak memory after it (-1 and 0 where there is no form).
int takeDesign(BrindleApp& app, const std::wstring& wanted)
{
    if (!QTest::qWaitFor([&] { return loadEnded(app, wanted) && app.getMainWindow()->getModeView(); }, 300000))
        return 1;
    MainFrame& frame = *app.getMainWindow();
    QAction* design = commandNamed(frame, QStringLiteral("Design"));
    if (design == nullptr)
        return 1;
    const int forms = app.getData()->getSerializator().getEntityDefs().size();
    QElapsedTimer clock;
    clock.start();
    design->trigger();
    if (!QTest::qWaitFor([&] { return frame.getMode() == shellcmd::MODE_DESIGN; }, 300000))
        return 1;
    edit_mode::EntityDefsList& list =
        *static_cast<edit_mode::EditSplitterWnd*>(frame.getModeView())->getLeftPane()->getFormsList();
    if (!QTest::qWaitFor([&] { return list.getRowCount() == forms; }, 300000) ||
        !paintedAfter(*list.viewport(), [&list] { list.viewport()->update(); }))
        return 1;
    const double listed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double listedPeak = peakMegabytes();
    if (forms == 0) {
        std::printf("%.6f %.1f -1 0\n", listed, listedPeak);
        return 0;
    }
    // The first form opened by a double-click and its first field clicked, its properties shown beside it.
    edit_mode::EditView& view = *static_cast<edit_mode::EditSplitterWnd*>(frame.getModeView())->getLeftPane();
    const QPoint firstRow = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, firstRow);
    clock.restart();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, firstRow);
    QWidget& surface = *view.getForm()->getClientWindow();
    if (!QTest::qWaitFor([&] { return view.isFormShown(); }, 300000) ||
        !paintedAfter(surface, [&surface] { surface.update(); }) || view.getForm()->getFieldControls().empty())
        return 1;
    const zrplatform::RECT field = view.getForm()->getFieldControls().front()->getRect();
    const QPoint inField(field.left + 2, field.top + 2);
    if (!paintedAfter(surface, [&] { QTest::mouseClick(&surface, Qt::LeftButton, {}, inField); }))
        return 1;
    std::printf("%.6f %.1f %.6f %.1f\n", listed, listedPeak, static_cast<double>(clock.nsecsElapsed()) / 1e9,
                peakMegabytes());
    return 0;
}

// Child: the program started on the database, and Design.
int startDesign(const char* path)
{
    return runProgram(path, [path](BrindleApp& app, const QElapsedTimer&) {
        return takeDesign(app, zrplatform::fromFilePath(path));
    });
}

// The alarms dialog that the frame's timer opens once the load has ended, then "Confirm all" clicked in it: prints the
// seconds from the start to the dialog and the peak memory then, the seconds of the click, those from its end until
// the window has taken in every changed item and its list has been filled again, the peak memory after it, and the
// longest wait of the event loop from the click's end to the list filled; fails when an alarm is still due
// afterwards.
int takeDueAlarms(BrindleApp& app, const QElapsedTimer& clock)
{
    double shown = 0, shownPeak = 0, confirmed = 0;
    QElapsedTimer step;
    bool changesTaken = false;
    StallProbe probe;
    QTimer poll;
    onFirstModal<AlarmsDlg>(poll, [&](AlarmsDlg& dialog) {
        shown = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        shownPeak = peakMegabytes();
        step.start();
        QTest::mouseClick(dialog.button(AlarmsDlg::ACTION_CONFIRM, true), Qt::LeftButton);
        confirmed = static_cast<double>(step.nsecsElapsed()) / 1e9;
        step.restart();
        probe.start();
        // Queued behind the message of every changed item: it runs once the window has taken them all in.
        zrplatform::MessageDispatcher::forCurrentThread()->post([&changesTaken] { changesTaken = true; });
    });
    const auto refilledList = [&app] {
        auto* list = app.getMainWindow()->findChild<preview_mode::UserDataList*>();
        return !app.getData()->getSortFilterThread().isRunning() && list != nullptr &&
               list->model()->rowCount() == static_cast<int>(app.getData()->getSerializator().getUserDataSet().size());
    };
    if (!QTest::qWaitFor([&] { return changesTaken && refilledList(); }, 600000))
        return 1;
    const double refilled = static_cast<double>(step.nsecsElapsed()) / 1e9;
    std::printf("%.6f %.1f %.6f %.6f %.1f %.6f\n", shown, shownPeak, confirmed, refilled, peakMegabytes(),
                probe.longestStall());
    return app.getData()->getDueAlarmItems(zrcommon::getCurrentTime()).empty() ? 0 : 1;
}

// Child: the program started on the database, and its due alarms confirmed.
int startAlarms(const char* path)
{
    return runProgram(path, takeDueAlarms);
}

// The category tree once the load has ended and shows the node "Everything"; null when that did not come.
preview_mode::CatsTreeCtrl* treeShowingEverything(BrindleApp& app, const std::wstring& wanted)
{
    if (!QTest::qWaitFor([&] { return loadEnded(app, wanted) && app.getMainWindow()->getModeView(); }, 300000))
        return nullptr;
    auto* tree = app.getMainWindow()->findChild<preview_mode::CatsTreeCtrl*>();
    if (tree == nullptr || !QTest::qWaitFor([tree] { return tree->getNodeByName("Everything") != nullptr; }, 300000))
        return nullptr;
    return tree;
}

// Chooses the command from the context menu of the tree's node "Everything", as a right click opens it; whether the
// menu offered it.
bool chooseOnEverything(preview_mode::CatsTreeCtrl& tree, const QString& command)
{
    const QPoint node = tree.visualItemRect(tree.getNodeByName("Everything")->getRawNode()).center();
    const auto chosen = fwktest::chooseInNextPopupMenu(command);
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, node);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, node);
    return *chosen;
}

// The seconds from the clock's start until the window has taken in every change and no sort or filter runs; -1 when
// that did not come.
double settledAfter(BrindleApp& app, const QElapsedTimer& clock)
{
    bool changesTaken = false;
    zrplatform::MessageDispatcher::forCurrentThread()->post([&changesTaken] { changesTaken = true; });
    if (!QTest::qWaitFor([&] { return changesTaken && !app.getData()->getSortFilterThread().isRunning(); }, 600000))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// "Everything" deleted from the category tree's context menu once the load has ended, the question about its items
// answered Yes: prints the seconds from the right click to the tree painted without it, those from then until the
// window has taken in every changed item and no sort or filter runs, the longest wait of the event loop between the
// end of the question and then, and the peak memory after it; fails when an item is still filed under a category.
int takeCategoryDeletion(BrindleApp& app, const std::wstring& wanted)
{
    preview_mode::CatsTreeCtrl* tree = treeShowingEverything(app, wanted);
    if (tree == nullptr)
        return 1;
    bool answered = false;
    StallProbe probe([&] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
            answered = true;
            probe.restart();
        }
    });
    probe.start();
    if (!chooseOnEverything(*tree, QStringLiteral("Delete category")) || !answered ||
        tree->getNodeByName("Everything") != nullptr ||
        !paintedAfter(*tree->viewport(), [tree] { tree->viewport()->update(); }))
        return 1;
    const double deleted = probe.seconds();
    const double settled = settledAfter(app, probe.clock());
    if (settled < 0)
        return 1;
    std::printf("%.6f %.6f %.6f %.1f\n", deleted, settled - deleted, probe.longestStall(), peakMegabytes());
    dataengine::UserDataSet& items = app.getData()->getSerializator().getUserDataSet();
    return items.countInCategories(benchdata::nthMask(FILED_CHILDREN + 1).inverted(FILED_CHILDREN + 1)) == 0 ? 0 : 1;
}

// "All categories" chosen from the context menu of the tree's node "Everything" once the load has ended: prints the
// seconds from the right click to the tree painted with every category checked, those until the list has been
// filtered again, and the longest wait of the event loop meanwhile; fails when a category is left unchecked.
int takeAllCategoriesChecked(BrindleApp& app, const std::wstring& wanted)
{
    preview_mode::CatsTreeCtrl* tree = treeShowingEverything(app, wanted);
    if (tree == nullptr)
        return 1;
    StallProbe probe;
    probe.start();
    if (!chooseOnEverything(*tree, QStringLiteral("All categories")) ||
        !paintedAfter(*tree->viewport(), [tree] { tree->viewport()->update(); }))
        return 1;
    const double checked = probe.seconds();
    const double settled = settledAfter(app, probe.clock());
    if (settled < 0)
        return 1;
    std::printf("%.6f %.6f %.6f\n", checked, settled - checked, probe.longestStall());
    return tree->getCheckedMask() == benchdata::nthMask(FILED_CHILDREN + 1).inverted(FILED_CHILDREN + 1) ? 0 : 1;
}

// Child: the program started on the database, and a category of many children deleted.
int startDeletion(const char* path)
{
    return runProgram(path, [path](BrindleApp& app, const QElapsedTimer&) {
        return takeCategoryDeletion(app, zrplatform::fromFilePath(path));
    });
}

// Child: the program started on the database, and every category checked.
int startCheckAll(const char* path)
{
    return runProgram(path, [path](BrindleApp& app, const QElapsedTimer&) {
        return takeAllCategoriesChecked(app, zrplatform::fromFilePath(path));
    });
}

struct Figures {
    double seconds = 0, peak = 0, searched = 0, step = 0, opened = 0, openedPeak = 0, previewed = 0, previewStall = 0,
           previewPeak = 0;
    int result = 0, treeRows = 0, listRows = 0, refused = 0, previewRefused = 0;
};

bool engineRun(const std::string& path, Figures& figures)
{
    const std::string printed = runChild({OPEN_ALONE, path});
    return std::sscanf(printed.c_str(), "%lf %lf %d %lf", &figures.seconds, &figures.peak, &figures.result,
                       &figures.searched) == 4;
}

bool programRun(const std::string& path, Figures& figures)
{
    const std::string printed = runChild({START_PROGRAM, path});
    return std::sscanf(printed.c_str(), "%lf %lf %d %d %lf %d %lf %lf %lf %d %lf %lf", &figures.seconds,
                       &figures.peak, &figures.treeRows, &figures.listRows, &figures.step, &figures.refused,
                       &figures.opened, &figures.openedPeak, &figures.previewed, &figures.previewRefused,
                       &figures.previewStall, &figures.previewPeak) == 12;
}

void report(benchmark::State& state, const char* what, const Figures& engine, const Figures& program)
{
    state.counters["engine_s"] = engine.seconds;
    state.counters["engine_MB"] = engine.peak;
    state.counters["engine_search_s"] = engine.searched;
    state.counters["fwk_s"] = program.seconds;
    state.counters["fwk_MB"] = program.peak;
    state.counters["fwk_step_s"] = program.step;
    const char* step = program.listRows > 0 ? "a click on the first row"
                       : program.refused   ? "Ctrl+N to the message"
                                           : "Ctrl+N to the new item";
    std::printf("%s: engine %.3f s, peak %.0f MB, result %d, a search of every field %.3f s; fwk %.3f s, %d tree "
                "rows, %d list rows, %s %.3f s, peak %.0f MB\n",
                what, engine.seconds, engine.peak, engine.result, engine.searched, program.seconds, program.treeRows,
                program.listRows, step, program.step, program.peak);
    if (program.listRows > 0) {
        state.counters["fwk_open_s"] = program.opened;
        state.counters["fwk_open_MB"] = program.openedPeak;
        state.counters["fwk_preview_s"] = program.previewed;
        state.counters["fwk_preview_stall_s"] = program.previewStall;
        state.counters["fwk_preview_MB"] = program.previewPeak;
        std::printf("  a double-click on the first row to its painted form %.3f s, peak %.0f MB\n", program.opened,
                    program.openedPeak);
        std::printf("  its print preview to %s %.3f s, longest stall %.0f ms, peak %.0f MB\n",
                    program.previewRefused ? "the message that refuses it" : "the first page painted", program.previewed,
                    program.previewStall * 1000.0, program.previewPeak);
    }
}

void runCase(benchmark::State& state, const char* what, const std::string& path)
{
    for (auto _ : state) {
        Figures engine, program;
        if (!engineRun(path, engine) || !programRun(path, program)) {
            state.SkipWithError("a run failed");
            return;
        }
        report(state, what, engine, program);
        state.SetIterationTime(engine.seconds + program.seconds);
    }
}

void Open_FormOf100000Fields(benchmark::State& state)
{
    runCase(state, "form of 100,000 fields (goal < 10 s each)", wideFormDatabase());
}
BENCHMARK(Open_FormOf100000Fields)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_CategoryChain2000Deep(benchmark::State& state)
{
    runCase(state, "category chain 2,000 deep (goal < 2 s each)", deepChainDatabase());
}
BENCHMARK(Open_CategoryChain2000Deep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_NoteFiledUnderEveryLevelOfAChain2000Deep(benchmark::State& state)
{
    runCase(state, "a note filed under every level of a category chain 2,000 deep", noteUnderEveryLevelDatabase());
}
BENCHMARK(Open_NoteFiledUnderEveryLevelOfAChain2000Deep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_10000CategoriesSideBySide(benchmark::State& state)
{
    runCase(state, "10,000 categories side by side", flatCategoriesDatabase());
}
BENCHMARK(Open_10000CategoriesSideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_50000Forms(benchmark::State& state)
{
    runCase(state, "50,000 forms", manyFormsDatabase());
}
BENCHMARK(Open_50000Forms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_FieldValueOf20MB(benchmark::State& state)
{
    const std::string large = largeValueDatabase();
    const std::string small = smallValueDatabase();
    const double valueMB = static_cast<double>(VALUE_CHARACTERS) / (1 << 20);
    for (auto _ : state) {
        Figures engine, program, engineBase, programBase;
        if (!engineRun(large, engine) || !programRun(large, program) || !engineRun(small, engineBase) ||
            !programRun(small, programBase)) {
            state.SkipWithError("a run failed");
            return;
        }
        report(state, "one field value of 20 MB", engine, program);
        const double engineTimes = (engine.peak - engineBase.peak) / valueMB;
        const double programTimes = (program.peak - programBase.peak) / valueMB;
        state.counters["engine_x"] = engineTimes;
        state.counters["fwk_x"] = programTimes;
        std::printf("  over a value of one character: engine %.0f MB (%.1fx the value), fwk %.0f MB (%.1fx the value; "
                    "goal < 4x)\n",
                    engine.peak - engineBase.peak, engineTimes, program.peak - programBase.peak, programTimes);
        state.SetIterationTime(engine.seconds + program.seconds);
    }
}
BENCHMARK(Open_FieldValueOf20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Refused: the engine's load fails as for any damaged record, and the program says so.
void Open_DateMaskOf100000CharactersOver1000Items(benchmark::State& state)
{
    const std::string path = longDateMaskDatabase();
    for (auto _ : state) {
        Figures engine;
        double shown = 0, peak = 0;
        int taken = 0;
        const std::string printed = runChild({START_REFUSED, path});
        if (!engineRun(path, engine) ||
            std::sscanf(printed.c_str(), "%lf %lf\n%n", &shown, &peak, &taken) != 2 || taken == 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["engine_s"] = engine.seconds;
        state.counters["engine_MB"] = engine.peak;
        state.counters["fwk_s"] = shown;
        state.counters["fwk_MB"] = peak;
        std::printf("a date mask of 100,000 characters over 1,000 items: engine %.3f s, peak %.0f MB, result %d; fwk "
                    "to its message %.3f s, peak %.0f MB: %s",
                    engine.seconds, engine.peak, engine.result, shown, peak, printed.c_str() + taken);
        state.SetIterationTime(engine.seconds + shown);
    }
}
BENCHMARK(Open_DateMaskOf100000CharactersOver1000Items)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The item's value holds the text searched for: the list shows it.
void Open_SearchOf20MBStoredWithTheCriteria(benchmark::State& state)
{
    runCase(state, "a search of 20 MB stored with the criteria, which the one field value of 20 MB holds",
            largeSearchDatabase());
}
BENCHMARK(Open_SearchOf20MBStoredWithTheCriteria)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_DatabaseGuidOf20MB(benchmark::State& state)
{
    runCase(state, "a database GUID of 20 MB, beside one field value of 20 MB", largeGuidDatabase());
}
BENCHMARK(Open_DatabaseGuidOf20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_CategoryAndFormNamedWith20MB(benchmark::State& state)
{
    runCase(state, "a category and a form each named with 20 MB", longNamesDatabase());
}
BENCHMARK(Open_CategoryAndFormNamedWith20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_FieldLabelledWith20MB(benchmark::State& state)
{
    runCase(state, "a field labelled with 20 MB, heading a column", longLabelDatabase());
}
BENCHMARK(Open_FieldLabelledWith20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_LabelAndFileNamedWith20MB(benchmark::State& state)
{
    runCase(state, "a label field of 20 MB and a file named with it", longCaptionsDatabase());
}
BENCHMARK(Open_LabelAndFileNamedWith20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_ComboBoxOf100000EntriesChosenBy100000Items(benchmark::State& state)
{
    runCase(state, "a combo box of 100,000 entries, the description of 100,000 items", manyEntriesDatabase());
}
BENCHMARK(Open_ComboBoxOf100000EntriesChosenBy100000Items)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Open_ComboBoxEntryOf20MB(benchmark::State& state)
{
    runCase(state, "a combo box entry of 20 MB, the description of 100 items", longEntryDatabase());
}
BENCHMARK(Open_ComboBoxEntryOf20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void runAlarms(benchmark::State& state, const char* what, const std::string& path)
{
    for (auto _ : state) {
        Figures engine;
        double shown = 0, shownPeak = 0, confirmed = 0, refilled = 0, peak = 0, stall = 0;
        if (!engineRun(path, engine) ||
            std::sscanf(runChild({START_ALARMS, path}).c_str(), "%lf %lf %lf %lf %lf %lf", &shown, &shownPeak,
                        &confirmed, &refilled, &peak, &stall) != 6) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["engine_s"] = engine.seconds;
        state.counters["engine_MB"] = engine.peak;
        state.counters["fwk_alarms_s"] = shown;
        state.counters["fwk_alarms_MB"] = shownPeak;
        state.counters["fwk_confirm_all_s"] = confirmed;
        state.counters["fwk_refilled_s"] = refilled;
        state.counters["fwk_confirm_all_MB"] = peak;
        state.counters["fwk_refill_stall_s"] = stall;
        std::printf("%s: engine %.3f s, peak %.0f MB; fwk from its start to the alarms dialog "
                    "%.3f s, peak %.0f MB; Confirm all %.3f s, then every change taken in and the list filled again "
                    "after %.3f s, longest stall meanwhile %.0f ms, peak %.0f MB\n",
                    what, engine.seconds, engine.peak, shown, shownPeak, confirmed, refilled, stall * 1000, peak);
        state.SetIterationTime(shown + confirmed + refilled);
    }
}

void Alarms_100000DueConfirmedAll(benchmark::State& state)
{
    runAlarms(state, "100,000 items due at once", dueAlarmsDatabase());
}
BENCHMARK(Alarms_100000DueConfirmedAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Each confirmed item is checked against the others' unique titles as it is stored.
void Alarms_100000DueWithUniqueTitlesConfirmedAll(benchmark::State& state)
{
    runAlarms(state, "100,000 items with unique titles due at once", dueAlarmsWithUniqueTitlesDatabase());
}
BENCHMARK(Alarms_100000DueWithUniqueTitlesConfirmedAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Tree_CategoryOf10000FiledChildrenDeleted(benchmark::State& state)
{
    for (auto _ : state) {
        double deleted = 0, settled = 0, stall = 0, peak = 0;
        const std::string printed = runChild({START_DELETION, filedChildrenDatabase("children-deleted.fwx")});
        if (std::sscanf(printed.c_str(), "%lf %lf %lf %lf", &deleted, &settled, &stall, &peak) != 4) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["fwk_deleted_s"] = deleted;
        state.counters["fwk_settled_s"] = settled;
        state.counters["fwk_stall_s"] = stall;
        state.counters["fwk_MB"] = peak;
        std::printf("a category of 10,000 children holding an item each, deleted from the tree: to the tree painted "
                    "without it %.3f s, then every change taken in after %.3f s, longest stall %.0f ms, peak %.0f MB\n",
                    deleted, settled, stall * 1000.0, peak);
        state.SetIterationTime(deleted + settled);
    }
}
BENCHMARK(Tree_CategoryOf10000FiledChildrenDeleted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Tree_10000FiledCategoriesAllChecked(benchmark::State& state)
{
    for (auto _ : state) {
        double checked = 0, settled = 0, stall = 0;
        const std::string printed = runChild({START_CHECK_ALL, filedChildrenDatabase("children-checked.fwx")});
        if (std::sscanf(printed.c_str(), "%lf %lf %lf", &checked, &settled, &stall) != 3) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["fwk_checked_s"] = checked;
        state.counters["fwk_settled_s"] = settled;
        state.counters["fwk_stall_s"] = stall;
        std::printf("10,000 categories holding an item each, all checked from the tree: to the tree painted %.3f s, "
                    "then the list filtered again after %.3f s, longest stall %.0f ms\n",
                    checked, settled, stall * 1000.0);
        state.SetIterationTime(checked + settled);
    }
}
BENCHMARK(Tree_10000FiledCategoriesAllChecked)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void runDesign(benchmark::State& state, const char* what, const std::string& path)
{
    for (auto _ : state) {
        double listed = 0, listedPeak = 0, opened = 0, openedPeak = 0;
        if (std::sscanf(runChild({START_DESIGN, path}).c_str(), "%lf %lf %lf %lf", &listed, &listedPeak, &opened,
                        &openedPeak) != 4) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["fwk_design_s"] = listed;
        state.counters["fwk_design_MB"] = listedPeak;
        state.counters["fwk_design_field_s"] = opened;
        state.counters["fwk_design_field_MB"] = openedPeak;
        std::printf("%s: Design to its forms list painted %.3f s, peak %.0f MB", what, listed, listedPeak);
        if (opened >= 0)
            std::printf("; its form opened and its field clicked %.3f s, peak %.0f MB", opened, openedPeak);
        std::printf("\n");
        state.SetIterationTime(listed + std::max(opened, 0.0));
    }
}

void Design_FormNamedWith20MB(benchmark::State& state)
{
    runDesign(state, "a form named with 20 MB", longNamesDatabase());
}
BENCHMARK(Design_FormNamedWith20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Design_10000CategoriesSideBySide(benchmark::State& state)
{
    runDesign(state, "10,000 categories side by side", flatCategoriesDatabase());
}
BENCHMARK(Design_10000CategoriesSideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Design_FieldLabelledWith20MB(benchmark::State& state)
{
    runDesign(state, "a field labelled with 20 MB", longLabelDatabase());
}
BENCHMARK(Design_FieldLabelledWith20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Writes one of the databases to a path, for a profiler to open.
int writeDatabase(const char* kind, const char* path)
{
    const std::wstring file = zrplatform::fromFilePath(path);
    if (std::strcmp(kind, "wide") == 0)
        benchdata::writeWideFormDatabase(file, FIELDS);
    else if (std::strcmp(kind, "deep") == 0)
        benchdata::writeDeepChainDatabase(file, DEPTH);
    else if (std::strcmp(kind, "deep-note") == 0)
        benchdata::writeDeepChainDatabase(file, DEPTH, true);
    else if (std::strcmp(kind, "large") == 0)
        benchdata::writeLargeValueDatabase(file, benchdata::largeText(VALUE_CHARACTERS));
    else if (std::strcmp(kind, "mask") == 0)
        writeLongDateMaskDatabase(file);
    else if (std::strcmp(kind, "searched") == 0)
        benchdata::writeLargeValueDatabase(file, benchdata::largeText(VALUE_CHARACTERS),
                                           benchdata::AlsoInProperties::searchText);
    else if (std::strcmp(kind, "guid") == 0)
        benchdata::writeLargeValueDatabase(file, benchdata::largeText(VALUE_CHARACTERS),
                                           benchdata::AlsoInProperties::databaseGuid);
    else if (std::strcmp(kind, "names") == 0)
        benchdata::writeLongNamesDatabase(file, longName());
    else if (std::strcmp(kind, "label") == 0)
        benchdata::writeLongLabelDatabase(file, longName());
    else if (std::strcmp(kind, "captions") == 0)
        benchdata::writeLongCaptionsDatabase(file, longName());
    else if (std::strcmp(kind, "flat") == 0)
        benchdata::writeFlatCategoriesDatabase(file, FLAT_CATEGORIES);
    else if (std::strcmp(kind, "forms") == 0)
        benchdata::writeManyFormsDatabase(file, FORMS);
    else if (std::strcmp(kind, "entries") == 0)
        writeManyEntriesDatabase(file);
    else if (std::strcmp(kind, "entry") == 0)
        writeLongEntryDatabase(file);
    else if (std::strcmp(kind, "alarms") == 0)
        benchdata::writeDueAlarmsDatabase(file, DUE_ALARMS);
    else if (std::strcmp(kind, "alarms-unique") == 0)
        benchdata::writeDueAlarmsDatabase(file, DUE_ALARMS, dataengine::STYLE_UNIQUE);
    else if (std::strcmp(kind, "children") == 0)
        benchdata::writeFiledChildrenDatabase(file, FILED_CHILDREN);
    else
        return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (argc == 3 && std::strcmp(argv[1], OPEN_ALONE) == 0)
        return openAlone(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_PROGRAM) == 0)
        return startProgram(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_DESIGN) == 0)
        return startDesign(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_ALARMS) == 0)
        return startAlarms(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_REFUSED) == 0)
        return startRefused(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_DELETION) == 0)
        return startDeletion(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_CHECK_ALL) == 0)
        return startCheckAll(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], WRITE) == 0)
        return writeDatabase(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
