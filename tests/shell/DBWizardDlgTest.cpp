// The database wizard driven as a user drives it: lists of known databases and of templates, the view menu,
// tooltips, header sorting, Browse, and what each page accepts and refuses.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/ZRRegistry.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "platform/FilePath.h"
#include "platform/ProfileStore.h"
#include "shell/BrindleApp.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/dbwizard/ExistingDBsListCtrl.h"
#include "shell/dbwizard/ExistingDBsPage.h"
#include "shell/dbwizard/FillWizardData.h"
#include "shell/dbwizard/NewDBsListCtrl.h"
#include "shell/dbwizard/NewDBsPage.h"
#include "tests/support/ControlsFit.h"
#include "tests/support/FileContent.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/ShownText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"

using dbwizard::DBWizardDlg;
using dbwizard::DBsListCtrl;
using fwktest::whenModal;
namespace fs = std::filesystem;

namespace {

// The view tests read the stored values back from this key, so it must be the one the wizard
// writes to.
const zrcommon::RegKeyPath kProfileKey(L"Software\\Varnel\\Fernwick\\DBWizard");

// The application's settings, with the templates folder of the test.
class WizardServices : public dataengine::AppServices {
public:
    // The initializer list asks for the current services before the body installs this object; the
    // other way round it would remember itself and could not put the old ones back.
    explicit WizardServices(std::wstring templates)
        : m_sTemplates(std::move(templates)), m_pPrevious(dataengine::getAppServices())
    {
        dataengine::installAppServices(this);
    }
    // Restores what was installed before, so nested instances must end in reverse order of their
    // construction, as scoped objects do.
    ~WizardServices() override { dataengine::installAppServices(m_pPrevious); }
    // Settings and data come from the real application, so a change made through BrindleApp is
    // seen through these services as well.
    dataengine::AppSettings& getSettings() override { return BrindleApp::instance()->getSettings(); }
    dataengine::Data* getData() override { return BrindleApp::instance()->getData(); }
    std::wstring getTemplatesFolder() const override { return m_sTemplates; }
    // Does nothing, so a test cannot start a browser.
    void openUrl(const std::wstring&) override {}

private:
    std::wstring m_sTemplates;
    dataengine::AppServices* m_pPrevious;
};

// Gives each test its own folders, an empty list of known databases and no stored view. The usual
// order in a test is to add files, recent paths and templates first, then to take wizardData and
// build the wizard from it, because the data is filled once and later additions do not reach it.
class DBWizardDlgTest : public fwktest::GuiTest {
protected:
    DBWizardDlgTest()
    {
        fs::create_directories(root.path() / "templates");
        fs::create_directories(root.path() / "data");
        // Kept unchanged for the destructor, as the settings belong to the application and outlive
        // the test.
        m_SavedSettings = BrindleApp::instance()->getSettings();
        dataengine::AppSettings settings = m_SavedSettings;
        settings.getDatabasePaths().clear();
        settings.database_folder_path = root.wide("data");
        applySettings(settings, true);
        // A view left over from an earlier test would decide how the next wizard opens, and
        // storedView could not show 0 for an untouched page.
        for (const wchar_t* name : {L"ExistingDBsView", L"NewDBsView"})
            zrcommon::regDeleteValue(zrcommon::RegValueName(name), kProfileKey, zrplatform::ProfileStore::currentUser());
    }
    ~DBWizardDlgTest() override { applySettings(m_SavedSettings, true); }

    // A database file of the given size in bytes (the wizard reads only its name, size and time).
    std::wstring databaseFile(const std::string& name, size_t size = 1000)
    {
        // The content is filler and no real database, which is enough as long as a test does not
        // open the file itself.
        return root.writeFile(name, std::string(size, 'x'));
    }
    void addRecent(const std::wstring& path)
    {
        dataengine::AppSettings settings = BrindleApp::instance()->getSettings();
        // The latest path goes to the front of the list: adding Old and then New offers New first.
        settings.addRecentDatabase(path);
        applySettings(settings, true);
    }
    // A real template under the title in the templates folder.
    void addTemplate(const std::wstring& title)
    {
        // The template is built once per process and its bytes are kept, so further calls just
        // write a copy under another title. The folder is static too, so it lives on after the
        // lambda has returned.
        static const std::string made = [] {
            static fwktest::TemporaryFolder folder;
            const std::wstring path = folder.wide("made.tpl");
            dataengine::Data writer(true);
            dataengine::Entity form(L"Contact");
            writer.getSerializator().getEntityDefs().set(&form);
            EXPECT_EQ(writer.runUpdate(true, path), 0);
            // The file must have been written by runUpdate before a second Data object turns it
            // into a template, and its bytes are read after that step.
            EXPECT_EQ(dataengine::Data(true).makeTemplate(path), 0);
            return fwktest::contentOf(path);
        }();
        // Binary mode keeps the bytes as they are, without any newline translation.
        std::ofstream(root.path() / "templates" / zrplatform::toFilePath(title + L".tpl"), std::ios::binary) << made;
    }
    // Reads the settings and the templates folder at the moment of the call. The kind picks the
    // page the wizard starts on: 1 opens an existing database, 2 creates a new one.
    DBWizardData wizardData(int resultKind)
    {
        DBWizardData data;
        dbwizard::fillWizardData(data);
        data.resultKind = resultKind;
        return data;
    }
    // The wizard as the main frame shows it: page changes write the pages back silently.
    void show(DBWizardDlg& wizard)
    {
        wizard.setStyle(1);
        wizard.show();
        QApplication::setActiveWindow(&wizard);
        // Focus checks and key events need an active window. A failed ASSERT leaves just this
        // helper, so the calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    }
    static dbwizard::ExistingDBsListCtrl& existingList(DBWizardDlg& wizard) { return *wizard.existingPage()->list(); }
    static dbwizard::NewDBsListCtrl& newList(DBWizardDlg& wizard) { return *wizard.newPage()->list(); }
    // Texts of the first column from top to bottom, so a test can compare the order of rows as
    // well as their content.
    static QStringList labels(const DBsListCtrl& list)
    {
        QStringList texts;
        for (int row = 0; row < list.getItemCount(); ++row)
            texts << list.getItemText(row, 0);
        return texts;
    }
    // The centre of a row's first cell, in the list control's coordinates.
    static QPoint rowPoint(DBsListCtrl& list, int row)
    {
        // The visible view changes with the view mode, so it is fetched anew for each call. Its
        // rectangles are in viewport coordinates and must be mapped to the list control.
        QAbstractItemView* view = list.activeView();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        return view->viewport()->mapTo(&list, rect.center());
    }
    // A double click is a click followed by the second press.
    static void doubleClick(DBsListCtrl& list, int row)
    {
        QWidget* viewport = list.activeView()->viewport();
        // Maps the point back to the viewport, which is the widget that receives the mouse events.
        const QPoint point = viewport->mapFrom(&list, rowPoint(list, row));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    }
    // A right click on the row, then the menu entry with that text.
    static void chooseFromMenu(DBsListCtrl& list, int row, const QString& entry)
    {
        QAbstractItemView* view = list.activeView();
        const QPoint point = view->viewport()->mapFrom(&list, rowPoint(list, row));
        // The plain right click comes first, so the row can react to it before the menu is asked
        // for. QTest's mouse events do not bring a context menu event of their own, so that one is
        // sent by hand below.
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, point);
        // Must be set up before the event is sent, since the menu opens and closes while sendEvent
        // runs. The result is checked right afterwards and is false if no such entry was chosen.
        const auto chosen = fwktest::chooseInNextPopupMenu(entry);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, view->viewport()->mapToGlobal(point));
        QApplication::sendEvent(view->viewport(), &event);
        EXPECT_TRUE(*chosen) << entry.toStdString();
    }
    // Returns 0 both for a missing value and for a stored 0, so a test cannot tell these two
    // apart.
    static int storedView(const wchar_t* name)
    {
        int value = 0;
        return zrcommon::regReadInt(zrcommon::RegValueName(name), value, kProfileKey,
                                    zrplatform::ProfileStore::currentUser())
                   ? value
                   : 0;
    }

    // Must be declared before the services, because members are built in the order of their
    // declaration and the services take their templates path from this folder.
    fwktest::TemporaryFolder root;
    WizardServices services{root.wide("templates")};

private:
    dataengine::AppSettings m_SavedSettings;
};

TEST_F(DBWizardDlgTest, FillingOffersTheRecentDatabasesTheTemplatesAndTheDefaultLocation)
{
    DBWizardData empty;
    {
        // Replaces the fixture's services inside this block and gives them back at its end, so the
        // fill further down sees the real templates folder again.
        WizardServices noTemplates(root.wide("none"));
        dbwizard::fillWizardData(empty);
    }
    EXPECT_TRUE(empty.databases.empty());
    EXPECT_TRUE(empty.templates.empty());
    // The default location comes from the settings and does not depend on any template being
    // there.
    EXPECT_EQ(empty.defaultLocation, root.wide("data"));

    // Neither file exists. Filling offers known paths without looking at the disk, and a missing
    // file is dealt with later in the list.
    addRecent(L"/gone/Old.fwx");
    addRecent(L"/gone/New.fwx");
    addTemplate(L"Notes");
    addTemplate(L"Contacts");
    // Has no template extension and must not turn up among the templates, so the count below stays
    // at 2.
    root.writeFile("templates/readme.txt");
    const DBWizardData data = wizardData(1);
    ASSERT_EQ(data.databases.size(), 2u);
    // The path added last comes first and gets id 1, so ids follow the order of the list and not
    // the order of adding.
    EXPECT_EQ(data.databases.front().path, L"/gone/New.fwx");
    EXPECT_EQ(data.databases.front().id, 1);
    EXPECT_EQ(data.databases.back().id, 2);
    ASSERT_EQ(data.templates.size(), 2u);
    // Templates come sorted by title although Notes was written first. Their ids count from 0.
    EXPECT_EQ(data.templates.front().title, L"Contacts");
    EXPECT_EQ(data.templates.front().id, 0);
    EXPECT_EQ(data.templates.back().title, L"Notes");
}

TEST_F(DBWizardDlgTest, ANewDatabaseGoesToTheSettingsFolderElseToTheUsersDataFolderNeverTheProgramsFolder)
{
    addTemplate(L"Notes");
    fwktest::TemporaryFolder xdg;
    // Points the user's data folder at a fresh temporary one for the length of this test, so the
    // real one is not touched.
    const fwktest::ScopedEnv data("XDG_DATA_HOME", xdg.path().c_str());
    // The program's folder has a "data" folder and is writable, as a build folder is: it is not offered.
    fs::create_directories(fs::path(QCoreApplication::applicationDirPath().toStdString()) / "data");
    const std::wstring userFolder = xdg.wide("Fernwick");
    const struct {
        std::wstring setting;
        // A folder that exists is taken as set. An empty setting and a folder that is not on disk
        // both fall back to the user's folder.
        std::wstring location;
    } cases[] = {{root.wide("data"), root.wide("data")}, {L"", userFolder}, {root.wide("missing"), userFolder}};
    for (const auto& c : cases) {
        dataengine::AppSettings settings = BrindleApp::instance()->getSettings();
        settings.database_folder_path = c.setting;
        applySettings(settings, true);
        DBWizardDlg wizard(wizardData(2));
        show(wizard);
        EXPECT_EQ(wizard.newPage()->locationEdit()->text().toStdWString(), c.location + L"/Notes");
        // The user's folder does not exist in the fresh temporary folder at first, so this also
        // shows that it has been made by now.
        EXPECT_TRUE(fs::is_directory(zrplatform::toFilePath(c.location))) << "the new database's folder can be made";
    }
    // Removes the folder made above. std::filesystem::remove takes an empty folder only, so a
    // database put there by mistake would make this call throw.
    fs::remove(fs::path(QCoreApplication::applicationDirPath().toStdString()) / "data");
}

TEST_F(DBWizardDlgTest, WithoutKnownDatabasesOkAsksAndBrowseFinishesWithTheChosenFile)
{
    const std::wstring chosen = databaseFile("Found.fwx");
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Open existing database"));
    EXPECT_EQ(existingList(wizard).getItemCount(), 0);
    {
        // Lives just for this block, so its recorded texts belong to the one click on OK.
        fwktest::ScriptedAnswerer boxes;
        QTest::mouseClick(wizard.okButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please select a database to open.")});
        EXPECT_EQ(boxes.icons.value(0), QMessageBox::Warning);
    }
    EXPECT_TRUE(wizard.isVisible());

    // Must be set up before the click, because the file dialog is modal and the click does not
    // return until it has closed.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_TRUE(dialog->nameFilters().contains(QStringLiteral("Fernwick database (*.fwx)")));
        dialog->selectFile(QString::fromStdWString(chosen));
        // QFileDialog declares accept as protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(wizard.existingPage()->browseButton(), Qt::LeftButton);
    // Choosing a file ends the wizard without a further click on OK, and the path replaces any
    // selection from the list.
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.getData().resultKind, 1);
    EXPECT_EQ(wizard.getData().path, chosen);
}

TEST_F(DBWizardDlgTest, AMissingFileIsMarkedWithoutSizeOrDateAndCannotBeOpened)
{
    const std::wstring present = databaseFile("Present.fwx", 2048);
    const std::wstring missing = root.wide("Missing.fwx");
    addRecent(present);
    addRecent(missing);
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    dbwizard::ExistingDBsListCtrl& list = existingList(wizard);
    ASSERT_EQ(labels(list), (QStringList{QStringLiteral("Missing"), QStringLiteral("Present")}));
    // Icons cannot be compared directly, so both sides are rendered at 16 by 16 and compared as
    // images.
    auto image = [&](int row) {
        return qvariant_cast<QIcon>(list.activeView()->model()->index(row, 0).data(Qt::DecorationRole))
            .pixmap(16, 16)
            .toImage();
    };
    EXPECT_EQ(image(0), QIcon(QStringLiteral(":/fwk/icon/191.svg")).pixmap(16, 16).toImage());
    EXPECT_EQ(image(1), QIcon(QStringLiteral(":/fwk/icon/128.svg")).pixmap(16, 16).toImage());
    // A missing file has nothing to measure, so its size and time cells stay empty instead of
    // showing zeros.
    EXPECT_EQ(list.getItemText(0, 1), QString());
    EXPECT_EQ(list.getItemText(0, 2), QString());
    // 2048 bytes are 2 times 1024.
    EXPECT_EQ(list.getItemText(1, 1), QStringLiteral("2 KB"));
    // The text depends on when the test runs, so its length is checked and not its content.
    EXPECT_EQ(list.getItemText(1, 2).size(), 16) << list.getItemText(1, 2).toStdString();
    fwktest::grabWidget(wizard, QStringLiteral("wizard-open-icons"));

    // The missing file stands in the first row, so the click on OK below tries that one without a
    // selection made by the test.
    EXPECT_EQ(list.getSelectedRow(), 0) << "the first row is selected";
    {
        fwktest::ScriptedAnswerer boxes;
        QTest::mouseClick(wizard.okButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The location of this database (%1) is invalid.")
                                               .arg(QString::fromStdWString(missing))});
    }
    EXPECT_TRUE(wizard.isVisible());
    // The refusal left the wizard open and usable: a double click on the other row finishes it
    // without OK.
    doubleClick(list, 1);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.getData().resultKind, 1);
    EXPECT_EQ(wizard.getData().path, present);
}

TEST_F(DBWizardDlgTest, BothPagesFitInOneSize)
{
    // One known database and one template put a row into each list, so both pages are measured
    // with content.
    addRecent(databaseFile("Present.fwx", 2048));
    addTemplate(L"My Contacts");
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    fwktest::expectEveryTabFitsInOneSize(*wizard.tabWidget(), "wizard-tab", 2);
}

TEST_F(DBWizardDlgTest, RemoveFromListTakesThePathOffTheSettingsFileAtOnce)
{
    const std::wstring kept = databaseFile("Kept.fwx");
    const std::wstring dropped = databaseFile("Dropped.fwx");
    addRecent(kept);
    addRecent(dropped);
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    dbwizard::ExistingDBsListCtrl& list = existingList(wizard);
    // Dropped sorts before Kept, so row 0 is the one to take out.
    ASSERT_EQ(list.getItemText(0, 0), QStringLiteral("Dropped"));
    chooseFromMenu(list, 0, QStringLiteral("Remove from list"));
    EXPECT_EQ(labels(list), QStringList{QStringLiteral("Kept")});
    // Cancel comes after the removal and must not bring the path back, as the change is already in
    // the settings file.
    QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);

    const std::string file = fwktest::contentOf(BrindleApp::instance()->getSettingsPath());
    EXPECT_EQ(file.find(QString::fromStdWString(dropped).toStdString()), std::string::npos);
    // The path that stays must be found too; otherwise an empty or unwritten file would pass the
    // check above.
    EXPECT_NE(file.find(QString::fromStdWString(kept).toStdString()), std::string::npos);
    EXPECT_EQ(storedView(L"ExistingDBsView"), 0) << "the view preference is not touched";
}

TEST_F(DBWizardDlgTest, TheChosenViewIsStoredAndTheNextWizardOpensInIt)
{
    addRecent(databaseFile("Kept.fwx"));
    {
        // The first wizard is destroyed at the end of this block, so the second can know the view
        // from the stored value alone.
        DBWizardDlg wizard(wizardData(1));
        show(wizard);
        chooseFromMenu(existingList(wizard), 0, QStringLiteral("Details"));
        EXPECT_EQ(existingList(wizard).getView(), DBsListCtrl::VIEW_DETAILS);
    }
    EXPECT_EQ(storedView(L"ExistingDBsView"), 4);
    // The pages keep their views apart: a choice on the open page leaves the value of the new page
    // unset.
    EXPECT_EQ(storedView(L"NewDBsView"), 0);
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    EXPECT_EQ(existingList(wizard).getView(), DBsListCtrl::VIEW_DETAILS);
    // Details use a tree view, so the type shows that the view itself was switched and not just
    // the number.
    EXPECT_NE(qobject_cast<QTreeView*>(existingList(wizard).activeView()), nullptr);
    EXPECT_TRUE(existingList(wizard).activeView()->isVisible());
    fwktest::grabWidget(wizard, QStringLiteral("wizard-open-details"));
}

// The path is shown as it stands on disk, markup and all.
TEST_F(DBWizardDlgTest, EveryCellOfAKnownDatabaseShowsItsFullPath)
{
    // A tooltip would take the tag for rich text and swallow it, so the test fails if the path is
    // passed on unescaped.
    const std::wstring path = databaseFile("<i>Kept.fwx");
    addRecent(path);
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    dbwizard::ExistingDBsListCtrl& list = existingList(wizard);
    for (int view : {DBsListCtrl::VIEW_ICONS, DBsListCtrl::VIEW_LIST, DBsListCtrl::VIEW_DETAILS}) {
        list.setView(view);
        QAbstractItemView* shown = list.activeView();
        // Details have three columns (name, size, time) and the other views have one, so 1 + 1 + 3
        // = 5 cells are checked.
        for (int column = 0; column < (view == DBsListCtrl::VIEW_DETAILS ? 3 : 1); ++column) {
            const QPoint point = shown->visualRect(shown->model()->index(0, column)).center();
            // Sent straight to the viewport, so the test does not wait for the delay before a
            // tooltip appears.
            QHelpEvent hover(QEvent::ToolTip, point, shown->viewport()->mapToGlobal(point));
            QApplication::sendEvent(shown->viewport(), &hover);
            EXPECT_EQ(fwktest::shownToolTip().toStdString(), QString::fromStdWString(path).toStdString())
                << view << " " << column;
            // Hides the tip before the next cell, whose check could otherwise pass on the text
            // left from this one.
            QToolTip::hideText();
        }
    }
}

TEST_F(DBWizardDlgTest, HeaderClicksSortByNameSizeAndTimeWithOneSharedDirection)
{
    // Sizes and times in orders that differ from the names' order.
    const std::pair<const char*, int> files[] = {{"a.fwx", 3000}, {"b.fwx", 1000}, {"C.fwx", 2000}};
    // a is the oldest, then C, then b.
    const std::map<std::string, int> minutesLater = {{"a.fwx", 0}, {"C.fwx", 10}, {"b.fwx", 20}};
    // A day back, so that even the newest file, 20 minutes later, has a time in the past.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& [name, size] : files) {
        const std::wstring path = databaseFile(name, static_cast<size_t>(size));
        fs::last_write_time(zrplatform::toFilePath(path), base + std::chrono::minutes(minutesLater.at(name)));
        addRecent(path);
    }
    addTemplate(L"Alpha");
    addTemplate(L"beta");
    DBWizardDlg wizard(wizardData(1));
    show(wizard);
    dbwizard::ExistingDBsListCtrl& list = existingList(wizard);
    // Case does not count on insertion. A comparison by character code would put C before a.
    EXPECT_EQ(labels(list).join(','), QStringLiteral("a,b,C")) << "inserted in label order";
    list.setView(DBsListCtrl::VIEW_DETAILS);
    auto* header = static_cast<QTreeView*>(list.activeView())->header();
    auto clickHeader = [&](QHeaderView* clicked, int column) {
        // Ten pixels into the section lies on the header cell itself and away from its edge, where
        // a drag would resize the column.
        QTest::mouseClick(clicked->viewport(), Qt::LeftButton, {},
                          QPoint(clicked->sectionViewportPosition(column) + 10, clicked->height() / 2));
    };
    struct Click {
        int column;
        const char* order;
    };
    // Every click flips the one direction flag, whichever column it hits. Names compare by
    // character code here, with C before a and b, and the first click gives them descending:
    // b,a,C. Size and time start ascending on their first click: 1000, 2000, 3000 is b,C,a, and
    // oldest to newest is a,C,b. An even number of clicks per column brings the flag back for the
    // next one.
    const Click clicks[] = {
        {0, "b,a,C"}, {0, "C,a,b"}, {1, "b,C,a"}, {1, "a,C,b"}, {2, "a,C,b"}, {2, "b,C,a"},
    };
    for (const Click& click : clicks) {
        clickHeader(header, click.column);
        EXPECT_EQ(labels(list).join(',').toStdString(), click.order) << "column " << click.column;
        // The wizard's data records the clicked column at once, without waiting for OK.
        EXPECT_EQ(wizard.getData().sortColumn, click.column);
    }
    // The template list shares the direction: six clicks left it false, so the next click sorts descending.
    wizard.setActivePage(DBWizardDlg::PAGE_NEW);
    dbwizard::NewDBsListCtrl& templates = newList(wizard);
    EXPECT_EQ(labels(templates).join(','), QStringLiteral("beta,Alpha")) << "the reverse of the name order";
    templates.setView(DBsListCtrl::VIEW_DETAILS);
    auto* templateHeader = static_cast<QTreeView*>(templates.activeView())->header();
    clickHeader(templateHeader, 0);
    EXPECT_EQ(labels(templates).join(','), QStringLiteral("beta,Alpha"));
    // The click before left the rows as they were, so this one shows that the header does sort.
    clickHeader(templateHeader, 0);
    EXPECT_EQ(labels(templates).join(','), QStringLiteral("Alpha,beta"));
}

TEST_F(DBWizardDlgTest, OnlyUsableTemplatesAreOfferedAndWithoutOneOkSaysSo)
{
    // Has the right extension but no database inside, so the content must be looked at before a
    // template is offered.
    root.writeFile("templates/Broken.tpl", "not a database");
    DBWizardDlg none(wizardData(2));
    show(none);
    EXPECT_EQ(none.windowTitle(), QStringLiteral("Create new database"));
    EXPECT_EQ(newList(none).getItemCount(), 0);
    // Without a template there is no title to propose a name from.
    EXPECT_EQ(none.newPage()->nameEdit()->text(), QString());
    {
        fwktest::ScriptedAnswerer boxes;
        QTest::mouseClick(none.okButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please select a database template from the list.")});
        // This page asks without an icon, while the open page shows a warning for its own missing
        // selection.
        EXPECT_EQ(boxes.icons.value(0), QMessageBox::NoIcon);
    }
    EXPECT_TRUE(none.isVisible());

    addTemplate(L"Notes");
    // A database that is not a template: it has its creation date and identity.
    dataengine::Data database(true);
    ASSERT_EQ(database.runUpdate(true, root.wide("templates/Database.tpl")), 0);
    // Built from data filled again, since the first wizard's data was taken before these files
    // existed. Broken.tpl is still in the folder and must stay out as well.
    DBWizardDlg wizard(wizardData(2));
    show(wizard);
    EXPECT_EQ(labels(newList(wizard)), QStringList{QStringLiteral("Notes")});
}

TEST_F(DBWizardDlgTest, TheProposedNameSkipsFoldersThatExist)
{
    addTemplate(L"My Contacts");
    fs::create_directories(root.path() / "data" / "MyContacts");
    fs::create_directories(root.path() / "data" / "MyContacts1");
    DBWizardDlg wizard(wizardData(2));
    show(wizard);
    // The title loses its space and gives MyContacts. That folder and MyContacts1 exist, so the
    // number goes up to 2.
    EXPECT_EQ(wizard.newPage()->nameEdit()->text(), QStringLiteral("MyContacts2"));
    EXPECT_EQ(wizard.newPage()->locationEdit()->text(), QString::fromStdWString(root.wide("data/MyContacts2")));
    fwktest::grabWidget(wizard, QStringLiteral("wizard-new"));
    wizard.newPage()->nameEdit()->clear();
    // The location is the base folder plus the name, so an empty name leaves the bare folder.
    EXPECT_EQ(wizard.newPage()->locationEdit()->text(), QString::fromStdWString(root.wide("data")));
    QTest::mouseClick(newList(wizard).activeView()->viewport(), Qt::LeftButton, {},
                      newList(wizard).activeView()->viewport()->mapFrom(&newList(wizard), rowPoint(newList(wizard), 0)));
    EXPECT_EQ(wizard.newPage()->nameEdit()->text(), QStringLiteral("MyContacts2")) << "a click proposes again";
}

TEST_F(DBWizardDlgTest, TheFolderButtonMovesTheLocationAndADoubleClickOnATemplateFinishes)
{
    addTemplate(L"Notes");
    fs::create_directories(root.path() / "elsewhere");
    DBWizardDlg wizard(wizardData(2));
    show(wizard);
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Specify database location"));
        // The dialog starts in the base folder and not in data/Notes, which does not exist yet.
        EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdWString(root.wide("data")));
        dialog->setDirectory(QString::fromStdWString(root.wide("elsewhere")));
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(wizard.newPage()->folderButton(), Qt::LeftButton);
    // The new base folder keeps the name that was already proposed.
    EXPECT_EQ(wizard.newPage()->locationEdit()->text(), QString::fromStdWString(root.wide("elsewhere/Notes")));

    doubleClick(newList(wizard), 0);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.getData().resultKind, 2);
    EXPECT_EQ(wizard.getData().defaultLocation, root.wide("elsewhere"));
    // The name is used twice, for the database's own folder and for the file in it, while
    // defaultLocation keeps the base folder alone.
    EXPECT_EQ(wizard.getData().path, root.wide("elsewhere/Notes/Notes.fwx"));
}

TEST_F(DBWizardDlgTest, TheNameAndTheLocationAreCheckedOnOk)
{
    addTemplate(L"Notes");
    // Two existing folders that differ in content: Used holds a database file and is refused,
    // Empty holds none and is accepted.
    fs::create_directories(root.path() / "data" / "Used");
    root.writeFile("data/Used/Used.fwx");
    fs::create_directories(root.path() / "data" / "Empty");
    struct Case {
        QString name;
        QString message; // empty: accepted
    };
    const QString incorrect = QStringLiteral("The database name is incorrect. Use only alphanumeric characters.");
    // The hyphen, the dots and the slash are refused, so a name cannot lead out of the base
    // folder. Spaces, underscores and accented letters pass, although the message speaks of
    // alphanumeric characters.
    const Case cases[] = {
        {QString(), QStringLiteral("Provide name for the new database")},
        {QStringLiteral("my-db"), incorrect},
        {QStringLiteral("../up"), incorrect},
        {QStringLiteral("My db_2"), QString()},
        {QStringLiteral("Caf\u00e9 \u00dcbersicht"), QString()},
        {QStringLiteral("Used"),
         QStringLiteral("Cannot create database. Reason: directory '%1' already exists and contains at least one "
                        "database file.\nChoose different location.")
             .arg(QString::fromStdWString(root.wide("data/Used")))},
        {QStringLiteral("Empty"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A new wizard for each case, as an accepted one is closed and a refused one keeps the old
        // text.
        DBWizardDlg wizard(wizardData(2));
        show(wizard);
        QLineEdit* name = wizard.newPage()->nameEdit();
        // Takes away the proposed name, so the field holds just what is typed, and nothing at all
        // in the first case.
        name->clear();
        for (const QChar character : c.name)
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(character), Qt::NoModifier);
        // Moves the focus away from the name, so that finding it there after a refusal is the work
        // of the check on OK.
        wizard.okButton()->setFocus();
        fwktest::ScriptedAnswerer boxes;
        QTest::mouseClick(wizard.okButton(), Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.texts.isEmpty());
            EXPECT_EQ(wizard.result(), QDialog::Accepted);
            const DBWizardData& data = wizard.getData();
            EXPECT_EQ(data.resultKind, 2);
            EXPECT_EQ(data.name, c.name.toStdWString());
            // The test selects no template itself, so this shows that the first one is selected
            // from the start.
            EXPECT_EQ(data.templateId, data.templates.front().id);
            EXPECT_EQ(data.defaultLocation, root.wide("data"));
            // For the name My db_2 this is data/My db_2/My db_2.fwx.
            EXPECT_EQ(data.path, root.wide("data") + L"/" + data.name + L"/" + data.name + L".fwx");
        } else {
            EXPECT_EQ(boxes.texts, QStringList{c.message});
            EXPECT_EQ(boxes.icons.value(0), QMessageBox::Critical);
            EXPECT_TRUE(wizard.isVisible());
            // An existing folder is a matter of the location and not of the name, so the focus is
            // not checked for that message.
            if (!c.message.startsWith(QStringLiteral("Cannot"))) {
                EXPECT_EQ(wizard.focusWidget(), name) << "the name takes the focus";
            }
        }
    }
}

TEST_F(DBWizardDlgTest, SwitchingToTheOpenPageFinishesWithOpeningWhateverWasTyped)
{
    const std::wstring path = databaseFile("Kept.fwx");
    addRecent(path);
    addTemplate(L"Notes");
    DBWizardDlg wizard(wizardData(2));
    show(wizard);
    // This name would be refused on OK, as my-db is above, so it shows whether the hidden page is
    // still checked.
    wizard.newPage()->nameEdit()->setText(QStringLiteral("not-valid"));
    // In place before the tab is clicked, so a complaint about the name during the page change
    // would be recorded as well.
    fwktest::ScriptedAnswerer boxes;
    QTabBar* tabs = wizard.tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(DBWizardDlg::PAGE_EXISTING).center());
    EXPECT_EQ(wizard.getActiveIndex(), DBWizardDlg::PAGE_EXISTING);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Open existing database"));
    QTest::mouseClick(wizard.okButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // The wizard was started with kind 2, so the result follows the page that is active on OK and
    // not the one it opened with.
    EXPECT_EQ(wizard.getData().resultKind, 1);
    EXPECT_EQ(wizard.getData().path, path);
}

} // namespace
