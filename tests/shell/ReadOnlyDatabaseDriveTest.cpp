// A database whose file, or whose folder, the user may not write, in the real main window: it opens from the
// recent list and is browsed, searched, printed and exported; a save fails and names the cause, and the change
// stays in memory while the file stays as it was.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <sys/stat.h>

#include "common/UTF8Conversion.h"
#include "dataengine/AppServices.h"
#include "dataengine/AppSettings.h"
#include "dataengine/Data.h"
#include "dataengine/ExportThread.h"
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"
#include "platform/FilePath.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/UserDataList.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "shell/PrintExportJobs.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/FrameSteps.h"
#include "tests/support/FileContent.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PdfText.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrimex/exportview/ZRExportWizardDlg.h"
#include "zrimex/printview/ZRPrintViewDlg.h"

namespace {

namespace fs = std::filesystem;
using preview_mode::ListTreeSplitter;
using zrplatform::toFilePath;

// Listed in sorted order, as namesOf returns them. start also takes the size of this list as the
// number of rows the window must show.
const std::vector<std::wstring> kNames = {L"Ada Lovelace", L"Alan Turing", L"Grace Hopper"};

// Sends each character as a press and release that carries only its text, with no key code, so the
// widget inserts the text as given and no key binding can match it.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Both the wait for loading in start and the wait for saving in renameFirstAndSave end only once
// this holds, so the tests do not read the data while the update thread is still at work on it.
bool idle(dataengine::Data& data) { return !data.getUpdateThread().isRunning(); }

// The contacts' names, sorted.
std::vector<std::wstring> namesOf(dataengine::Data& data)
{
    std::vector<std::wstring> names;
    dataengine::UserDataSet& items = data.getSerializator().getUserDataSet();
    // The set carries its own iterator, so it is rewound before each walk. The cast gives null at
    // the end of the set and also for an object that is not a UserEntity, and either ends the
    // loop.
    if (items.initIterator())
        while (const auto* item = dynamic_cast<const dataengine::UserEntity*>(items.getNextObject()))
            names.push_back(item->fields.at(0).value);
    // Sorting makes the result independent of the stored order, so a renamed contact may move:
    // "Countess Lovelace" comes between "Alan Turing" and "Grace Hopper", where "Ada Lovelace"
    // stood first.
    std::sort(names.begin(), names.end());
    return names;
}

class ReadOnlyDatabase : public ::testing::Test {
protected:
    ~ReadOnlyDatabase() override
    {
        // Its changes cannot be saved, so the window cannot close itself: it goes with its database unsaved.
        delete frame.data();
        // Closed only after the window is gone, so no view is left that shows the data. The
        // application object is shared by the tests, so both the database and the settings must be
        // put back for the next one.
        data.closeDatabase();
        app.getSettings() = dataengine::AppSettings();
    }

    // A database of three contacts, in no category, at the path, written while it may be.
    void createDatabase(const std::wstring& path)
    {
        previewtest::PreviewTestDatabase db;
        for (const std::wstring& name : kNames)
            db.addContact(name, L"", 0, L"");
        // Zero means the update succeeded. The contacts are built in a separate database object,
        // so the program under test meets the file for the first time in start.
        ASSERT_EQ(db.data.runUpdate(true, path), 0);
    }

    // The program started with the database as its newest recent one, loaded and listed; what went wrong else.
    QString start(const std::wstring& path)
    {
        // A box here is a failure to open: answered, so that the test goes on to report it.
        fwktest::ScriptedAnswerer boxes;
        app.getSettings() = dataengine::AppSettings();
        app.getSettings().database_paths = {path};
        // With autosave off, the save under test is the one that Ctrl+S asks for.
        app.getSettings().autosave = false;
        // The contacts belong to no category, so the list has to be told to show such items for
        // the row count below to be reached.
        app.getSettings().always_show_items_without_cats = true;
        app.getSettings().enforce_category_assignment = false;
        app.saveSettings();
        if (!app.initInstance())
            return QStringLiteral("no start");
        frame = app.getMainWindow();
        frame->resize(1000, 640);
        // All three are needed: the database is open, the update thread has ended, and the mode
        // view exists, which browser() dereferences without a check.
        const auto loaded = [&] { return data.isOpen() && idle(data) && frame->getModeView(); };
        if (!QTest::qWaitFor([&] { return loaded() || !boxes.texts.isEmpty(); }, 20000) || !boxes.texts.isEmpty())
            return boxes.texts.join(QLatin1Char('\n'));
        previewtest::settle(data);
        return list().getRowCount() == static_cast<int>(kNames.size()) ? QString() : QStringLiteral("not listed");
    }

    // The list narrowed to the items whose text holds the words.
    void search(const QString& words)
    {
        // The spy is connected before the typing, and wait asks for a signal that arrives while it
        // runs, so the list is expected to refill from the event loop after the keys have been
        // sent.
        QSignalSpy filled(&list(), &preview_mode::UserDataList::listFilled);
        QTest::keyClicks(browser().getLeftPane()->getSearchPanel()->getSearchText(), words);
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(data);
    }

    // The cast is unchecked and the pointer is dereferenced, so this and list() may be used only
    // once start has seen the mode view.
    ListTreeSplitter& browser() { return *static_cast<ListTreeSplitter*>(frame->getModeView()); }
    preview_mode::UserDataList& list() { return *browser().getLeftPane()->getList(); }
    void choose(const QString& text) { shelltest::chooseCommand(*frame, text); }

    // The first listed item opened, its name changed and Ctrl+S pressed: the text of the box that follows.
    QString renameFirstAndSave(const std::wstring& newName)
    {
        // Each step that fails returns its own text in brackets. The caller compares the result
        // with the expected message, so a mismatch shows which step was not reached.
        if (!shelltest::activateFrame(*frame))
            return QStringLiteral("(the window is not active)");
        // Row 0 is the contact the test searched for, since both tests first narrow the list to
        // one row.
        const QRect row = list().visualRect(list().getModel()->index(0, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, row.center());
        if (!QTest::qWaitFor([&] { return browser().getLeftPane()->isFormShown(); }, 10000))
            return QStringLiteral("(no form)");
        QWidget* name = nullptr;
        for (dataview::FieldCtrl* control : browser().getLeftPane()->getForm()->getFieldControls())
            if (control->getField().name() == L"Name")
                name = control->getFocusWindow();
        if (name == nullptr)
            return QStringLiteral("(no name field)");
        name->setFocus();
        // Selects the old name so that the typed one replaces it instead of being added to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        type(name, QString::fromStdWString(newName));
        // The answer is arranged before the key press, because a modal box runs its own event loop
        // and the press might not return until the box is answered.
        auto box = fwktest::answerNextBox(QMessageBox::Ok);
        QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
        // The box alone is not enough: the update thread must also have ended before the caller
        // looks at the data and the file.
        if (!QTest::qWaitFor([&] { return box->shown && idle(data); }, 20000))
            return QStringLiteral("(no box)");
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_EQ(box->icon, QMessageBox::Critical);
        return box->text;
    }

    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    // Null until start has run, and null again if the window is destroyed elsewhere, so the
    // destructor's delete is harmless in a test that was skipped early.
    QPointer<MainFrame> frame;
    // Members are destroyed after the destructor's body, so the folder object outlives the window
    // and the open database.
    fwktest::TemporaryFolder folder;
};

TEST_F(ReadOnlyDatabase, AFileThatMayNotBeWrittenIsBrowsedSearchedPrintedAndExportedButNotSaved)
{
    const std::wstring path = folder.wide("Contacts.fwx");
    createDatabase(path);
    // Mode 0444 lets everyone read and nobody write. The folder keeps its own mode, so the cause
    // reported later must be the file.
    ASSERT_EQ(::chmod(zrcommon::toUTF8(path).c_str(), 0444), 0);
    const std::string before = fwktest::contentOf(path);
    // Made after the file is written and its mode set, and kept until the test ends, so that
    // opening and saving both happen under it.
    const fwktest::PermissionsEnforced enforced;
    if (!enforced.holds())
        GTEST_SKIP() << "file modes do not hold here, not even with the overriding capabilities set aside";
    ASSERT_EQ(start(path).toStdString(), "");

    search(QStringLiteral("Turing"));
    ASSERT_EQ(list().getRowCount(), 1);
    fwktest::grabWidget(*frame, QStringLiteral("read-only-database-searched"));

    // Printed from the preview to the printer chosen in the page set-up: a PDF file.
    const fs::path pdf = folder.path() / "printed.pdf";
    // Stands in for the page set-up dialog: it directs the printer to a PDF file and answers true,
    // so no dialog needs to be operated.
    frame->getPrintExportJobs()->setPageDialog([&](QPrinter& printer, QPageLayout::Unit, QMarginsF&, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    choose(QStringLiteral("Print preview"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->getPrintExportJobs()->getPreviewDialog() != nullptr; }, 20000));
    printview::ZRPrintViewDlg& preview = *frame->getPrintExportJobs()->getPreviewDialog();
    // The button is found by the command number stored in its action and clicked as a user would.
    // The PDF is read right after the loop, so printing must be finished when the click returns.
    for (QAction* action : preview.toolBar()->actions())
        if (action->data().toUInt() == printview::ID_PREVIEW_PRINT)
            QTest::mouseClick(preview.toolBar()->widgetForAction(action), Qt::LeftButton);
    EXPECT_TRUE(fwktest::pdfText(pdf.string()).contains(QStringLiteral("Alan Turing")));
    for (QAction* action : preview.toolBar()->actions())
        if (action->data().toUInt() == printview::ID_PREVIEW_EXIT)
            QTest::mouseClick(preview.toolBar()->widgetForAction(action), Qt::LeftButton);
    // Runs the pending deleteLater calls now, so that a preview closed this way is gone before the
    // export begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Exported to CSV.
    const std::wstring csv = folder.wide("found.csv");
    fwktest::whenModal<exportview::ZRExportWizardDlg>([&](exportview::ZRExportWizardDlg* wizard) {
        wizard->pathEdit()->setText(QString::fromStdWString(csv));
        QTest::mouseClick(wizard->exportButton(), Qt::LeftButton);
    });
    // Replaces the opening of URLs, so the export does not start another program on the test
    // machine.
    frame->setOpener([](const QUrl&) { return true; });
    choose(QStringLiteral("CSV"));
    // Both conditions count: the thread is also not running before it has started, and the file
    // may exist while it is still being written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !data.getExportThread().isRunning() && fs::exists(toFilePath(csv)); },
                                20000));
    EXPECT_NE(fwktest::contentOf(csv).find("Alan Turing"), std::string::npos);

    // Changed and saved: the save fails with the cause, the change stays, the file is as it was.
    EXPECT_EQ(renameFirstAndSave(L"Alan M. Turing"),
              QStringLiteral("Could not save the file.\nReason: The file ") + QString::fromStdWString(path) +
                  QStringLiteral(" is read-only."));
    EXPECT_TRUE(data.isOpen());
    EXPECT_TRUE(data.isModified());
    // The search narrowed only the list, so all three contacts are still in the data, one of them
    // with its new name.
    EXPECT_EQ(namesOf(data), (std::vector<std::wstring>{L"Ada Lovelace", L"Alan M. Turing", L"Grace Hopper"}));
    EXPECT_EQ(fwktest::contentOf(path), before);
}

TEST_F(ReadOnlyDatabase, AFolderThatMayNotBeWrittenNamesItselfWhenTheSaveFails)
{
    fs::create_directory(folder.path() / "locked");
    const std::wstring path = folder.wide("locked/Contacts.fwx");
    createDatabase(path);
    // Mode 0555 allows reading and entering the folder but not creating, renaming or removing
    // files in it. The file keeps its own mode, so the message must name the folder instead.
    ASSERT_EQ(::chmod((folder.path() / "locked").c_str(), 0555), 0);
    const std::string before = fwktest::contentOf(path);
    const fwktest::PermissionsEnforced enforced;
    if (!enforced.holds())
        GTEST_SKIP() << "file modes do not hold here, not even with the overriding capabilities set aside";
    ASSERT_EQ(start(path).toStdString(), "");
    search(QStringLiteral("Lovelace"));
    ASSERT_EQ(list().getRowCount(), 1);

    EXPECT_EQ(renameFirstAndSave(L"Countess Lovelace"),
              QStringLiteral("Could not save the file.\nReason: The folder ") +
                  QString::fromStdWString(folder.wide("locked")) + QStringLiteral(" is read-only."));
    EXPECT_TRUE(data.isModified());
    EXPECT_EQ(namesOf(data), (std::vector<std::wstring>{L"Alan Turing", L"Countess Lovelace", L"Grace Hopper"}));
    EXPECT_EQ(fwktest::contentOf(path), before);
}

} // namespace
