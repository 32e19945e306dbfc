// A database whose folder and name are not ASCII, through its whole life in the real program: created in the
// wizard, an item with an attached file saved, its items and files exported into a folder of such a name,
// opened by the program started with its path on the command line, made into a template by the program's
// template option, and reopened from the recent list with its backup beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/UTF8Conversion.h"
#include "dataengine/AppServices.h"
#include "dataengine/AppSettings.h"
#include "dataengine/Data.h"
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"
#include "dataview/FileFieldCtrl.h"
#include "platform/FilePath.h"
#include "preview_mode/EntityDefsListCtrl.h"
#include "preview_mode/EntityListDlg.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/UserDataList.h"
#include "shell/BrindleApp.h"
#include "shell/InstanceHandshake.h"
#include "shell/MainFrame.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/dbwizard/NewDBsListCtrl.h"
#include "shell/dbwizard/NewDBsPage.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/FrameSteps.h"
#include "tests/shell/ProgramRun.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/FileContent.h"
#include "tests/support/FileDrop.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrimex/exportview/ZRExportWizardDlg.h"

namespace {

namespace fs = std::filesystem;
using zrplatform::toFilePath;

void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

bool idle(dataengine::Data& data) { return !data.getUpdateThread().isRunning(); }

QString q(const std::wstring& text) { return QString::fromStdWString(text); }

fs::path fwkPath()
{
    return fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "app" / "fwk";
}

class UnicodePaths : public ::testing::Test {
protected:
    preview_mode::ListTreeSplitter& browser()
    {
        return *static_cast<preview_mode::ListTreeSplitter*>(frame->getModeView());
    }
    dataview::DataDialog& form() { return *browser().getLeftPane()->getForm(); }
    preview_mode::UserDataList& list() { return *browser().getLeftPane()->getList(); }
    bool loaded() { return data.isOpen() && idle(data) && frame->getModeView() != nullptr; }
    void choose(const QString& text) { shelltest::chooseCommand(*frame, text); }
    dataview::FieldCtrl* fieldNamed(const std::wstring& name)
    {
        for (dataview::FieldCtrl* control : form().getFieldControls())
            if (control->getField().name() == name)
                return control;
        return nullptr;
    }

    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    QPointer<MainFrame> frame;
    fwktest::TemporaryFolder folder;
    // "Ünï cödé dir", "Ärger db", "Äusgabe ördner".
    const std::wstring location = folder.wide() + L"/\u00dcn\u00ef c\u00f6d\u00e9 dir";
    const std::wstring path = location + L"/\u00c4rger db/\u00c4rger db.fwx";
    const std::wstring exports = folder.wide() + L"/\u00c4usgabe \u00f6rdner";
    const std::wstring itemName = L"M\u00fcller & S\u00f6hne \u20ac";
    const std::wstring attachedName = L"Anh\u00e4ng \u20ac.txt";
    const std::string attachedBytes = "bytes of the \xc3\xa4ttachment\r\n";
};

TEST_F(UnicodePaths, ADatabaseUnderNonAsciiNamesLivesItsWholeLife)
{
    fs::create_directories(toFilePath(location));
    fs::create_directories(toFilePath(exports));
    const std::wstring attachment = location + L"/" + attachedName;
    std::ofstream(toFilePath(attachment), std::ios::binary) << attachedBytes;

    // A first start: the wizard offers a new database; the user types a name beyond ASCII.
    fs::remove(toFilePath(app.getSettingsPath()));
    app.getSettings() = dataengine::AppSettings();
    auto wizard = fwktest::whenModal<dbwizard::DBWizardDlg>([&](dbwizard::DBWizardDlg* dialog) {
        QAbstractItemView* view = dialog->newPage()->list()->activeView();
        if (!view->model() || view->model()->rowCount() == 0) {
            dialog->reject();
            return;
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QLineEdit* name = dialog->newPage()->nameEdit();
        name->clear();
        type(name, QStringLiteral("\u00c4rger db"));
        fwktest::grabWidget(*dialog, QStringLiteral("unicode-paths-wizard"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(app.initInstance());
    dataengine::AppSettings& settings = app.getSettings();
    settings.database_folder_path = location;
    settings.make_backup_copies_of_db = true;
    settings.autosave = false;
    settings.always_show_items_without_cats = true;
    settings.enforce_category_assignment = false;
    frame = app.getMainWindow();
    ASSERT_TRUE(frame);
    // No file manager here: the status bar says where an export went.
    QList<QUrl> shown;
    frame->setOpener([&](const QUrl& url) {
        shown.append(url);
        return false;
    });
    frame->resize(1000, 700);
    {
        // No box comes up while the database is made and loaded; one that did is answered and reported.
        fwktest::ScriptedAnswerer unexpected;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (*wizard && loaded()) || !unexpected.texts.isEmpty(); }, 20000));
        ASSERT_EQ(unexpected.texts.join(QLatin1Char('|')).toStdString(), "");
    }
    ASSERT_EQ(data.getFilePath(), path);
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("\u00c4rger db"))) << frame->windowTitle().toStdString();
    ASSERT_TRUE(shelltest::activateFrame(*frame));

    // A new note: Ctrl+N, the form chosen, its title typed, a file dropped on the form, Ctrl+S.
    previewtest::settle(data);
    auto chooser = fwktest::whenModal<preview_mode::EntityListDlg>([](preview_mode::EntityListDlg* dialog) {
        QTest::keyClicks(dialog->getList(), QStringLiteral("Note"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return *chooser && browser().getLeftPane()->isFormShown(); }, 10000));
    dataview::FieldCtrl* name = fieldNamed(L"Title");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(shelltest::activateFrame(*frame));
    type(name->getFocusWindow(), q(itemName));
    ASSERT_TRUE(fwktest::dropFiles(*form().viewport(), {attachment}, QPoint(500, 60)));
    ASSERT_NE(fieldNamed(attachedName), nullptr);
    fwktest::grabWidget(*frame, QStringLiteral("unicode-paths-item"));
    QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(data) && !data.isModified(); }, 20000));
    QTest::keyClick(name->getFocusWindow(), Qt::Key_Escape);
    ASSERT_FALSE(browser().getLeftPane()->isFormShown());
    previewtest::settle(data);
    ASSERT_EQ(list().getRowCount(), 1);

    // The list exported to CSV, and its attached files, into a folder of a name beyond ASCII.
    const std::wstring csv = exports + L"/L\u00efste.csv";
    fwktest::whenModal<exportview::ZRExportWizardDlg>([&](exportview::ZRExportWizardDlg* dialog) {
        dialog->pathEdit()->setText(q(csv));
        QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
    });
    choose(QStringLiteral("CSV"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1 && !data.getExportThread().isRunning(); }, 20000));
    EXPECT_NE(QString::fromUtf8(fwktest::contentOf(csv)).indexOf(q(itemName)), -1);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Exported to ") + q(csv));
    fwktest::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(q(exports));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    choose(QStringLiteral("File(s)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2 && !data.getExportThread().isRunning(); }, 20000));
    EXPECT_EQ(fwktest::contentOf(exports + L"/" + attachedName), attachedBytes);
    EXPECT_EQ(shown.back(), QUrl::fromLocalFile(q(exports)));
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Exported to ") + q(exports));

    // Closed; the program started with the path on its command line opens it, so this one finds it open there.
    auto closing = fwktest::answerNextBox(QMessageBox::Yes);
    choose(QStringLiteral("Close\tCtrl+E"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing->shown && !data.isOpen() && idle(data); }, 20000));
    QAction* recent = nullptr;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (action->text() == q(path))
            recent = action;
    ASSERT_NE(recent, nullptr) << "the recent list holds the path";
    shelltest::ProgramRun other(fwkPath());
    const std::unique_ptr<QProcess> running = other.start(
        {q(path)}, {{QStringLiteral("XDG_RUNTIME_DIR"), QString::fromUtf8(std::getenv("XDG_RUNTIME_DIR"))}});
    InstanceHandshake probe([] { return std::wstring(); }, InstanceHandshake::defaultFolder(), L"probe");
    // A second program under the sanitizers, beside a whole parallel test run, took more than 20 s to open it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            probe.askOtherInstances();
            return !probe.findOpenPath(path).empty();
        },
        60000))
        << other.logText();
    auto elsewhere = fwktest::answerNextBox(QMessageBox::Ok);
    recent->trigger();
    EXPECT_EQ(elsewhere->text, q(path) + QStringLiteral(" is already opened in another instance of the application."));
    EXPECT_FALSE(data.isOpen());
    running->kill();
    running->waitForFinished();

    // A copy made into a template by the program's template option.
    const std::wstring copy = location + L"/V\u00f6rlage.fwx";
    fs::copy_file(toFilePath(path), toFilePath(copy));
    const shelltest::ProgramResult made = other.run({QStringLiteral("-CreateTemplate"), q(copy)});
    ASSERT_TRUE(made.finished);
    EXPECT_EQ(made.exitCode, 0) << made.output.toStdString();
    EXPECT_EQ(dataengine::Data(true).checkTemplate(copy), 0);

    // Reopened from the recent list: the item is there, and a backup beside the database.
    {
        fwktest::ScriptedAnswerer unexpected;
        recent->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded() || !unexpected.texts.isEmpty(); }, 20000));
        ASSERT_EQ(unexpected.texts.join(QLatin1Char('|')).toStdString(), "");
    }
    EXPECT_EQ(data.getFilePath(), path);
    std::vector<std::wstring> titles;
    for (const auto& [id, title] : shelltest::itemTitles(data))
        titles.push_back(title);
    EXPECT_EQ(titles, std::vector<std::wstring>{itemName});
    int backups = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(toFilePath(path).parent_path())) {
        const std::wstring file = zrplatform::fromFilePath(entry.path().filename());
        backups += file.rfind(L"\u00c4rger db_", 0) == 0 && file.ends_with(L".bak");
    }
    EXPECT_GE(backups, 1);
    previewtest::settle(data);
    EXPECT_EQ(list().getRowCount(), 1);
    fwktest::grabWidget(*frame, QStringLiteral("unicode-paths-reopened"));

    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(57665);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 20000));
}

} // namespace
