// Printing and exporting from the real main window with the item browser in place, on a database file of a
// few hundred items: the item list previewed, paged, zoomed and printed to PDF; an opened item printed as its form
// shows it; a CSV export through the wizard; an item's attached files exported into a folder; the password changed
// in the properties sheet.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "common/UTF8Conversion.h"
#include "common/crypt/ZRSHA256.h"
#include "dataengine/AppServices.h"
#include "dataengine/ExportThread.h"
#include "dataengine/File2.h"
#include "dataengine/FieldTypes.h"
#include "platform/FilePath.h"
#include "platform/ProfileStore.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/UserDataList.h"
#include "shell/DataFrameData.h"
#include "shell/MainFrame.h"
#include "shell/PrintExportJobs.h"
#include "shell/properties/ChangePasswordDlg.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/properties/SecurityPage.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FileContent.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRRichEditCtrl.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/listctrl/ZRCellCheckBox.h"
#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"
#include "zrimex/exportengine/ZRFileExport.h"
#include "zrimex/exportview/ZRExportWizardDlg.h"
#include "zrimex/printview/ZRCurrentPageEdit.h"
#include "zrimex/printview/ZRPreviewCtrl.h"
#include "zrimex/printview/ZRPrintViewDlg.h"

using namespace preview_mode;
using namespace zrplatform;
using fwktest::whenModal;
using previewtest::PreviewTestDatabase;

namespace {

namespace fs = std::filesystem;

// Typed character by character, beyond what key codes name.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Every item's first value, by id.
std::map<int, std::wstring> firstValues(dataengine::Data& data)
{
    // The snapshot is keyed by id, so two of them can be compared whatever order the items are
    // iterated in. It stays empty when the iterator cannot start, and at(0) throws for an item
    // without fields.
    std::map<int, std::wstring> values;
    dataengine::UserDataSet& items = data.getSerializator().getUserDataSet();
    if (items.initIterator())
        while (const auto* item = dynamic_cast<const dataengine::UserEntity*>(items.getNextObject()))
            values[item->id] = item->fields.at(0).value;
    return values;
}

// Each test gets its own folder, database file and main window. The real views and export jobs
// run, while the tray, the page dialog and the opening of folders are replaced, so results can be
// read from files and recorded calls.
class PrintExportDriveTest : public ::testing::Test {
protected:
    PrintExportDriveTest() : db(300, 20), frameData(db.data)
    {
        // The settings are shared by the whole process. They are reset here and again in the
        // destructor, so export paths remembered by one test do not leak into the next.
        dataengine::getSettings() = dataengine::AppSettings();
        // The id is kept because attach() looks the item up by it; the contact must therefore
        // exist before the first attachment.
        attached = db.addContact(L"Attached Person", L"attached@example.org", 7, L"Clients");
        attach(L"report.pdf", "%PDF report bytes\r\n\x01\x02");
        // The bytes contain a zero, so the length is taken from the array. Built from the pointer
        // alone, the string would stop after 10 of its 17 bytes; sizeof gives 18, less one for the
        // terminator.
        static constexpr char photo[] = "\xff\xd8\xff\xe0 jpeg \0 bytes";
        attach(L"photo.jpg", std::string(photo, sizeof(photo) - 1));
        db.filterBy({L"Clients"});
        // A database file, loaded anew: what the jobs read comes from it.
        EXPECT_EQ(db.data.runUpdate(true, path), 0);
        // The call with true writes the file and the one with false loads it, so closing and
        // reopening must lie between them. Otherwise the items would still be the ones built in
        // memory.
        db.data.closeDatabase();
        EXPECT_EQ(db.data.openDatabase(path, false), 0);
        EXPECT_EQ(db.data.runUpdate(false, path), 0);

        frame = new MainFrame(frameData, std::make_unique<shelltest::FakeTray>(true), profile);
        // Mode 120 is the one these tests show. Any other mode gets no view, and list() must not
        // be used then.
        frame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
            return mode == 120 ? new ListTreeSplitter(db.data, host, parent) : nullptr;
        });
        // Folders are recorded here and not opened on the desktop. Returning true reports success
        // to the frame, and tests use the list to see that an export has finished.
        frame->setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        EXPECT_TRUE(frame->create());
        auto jobs = std::make_unique<PrintExportJobs>(*frame, db.data);
        // The printer chosen is a PDF file; the page keeps the margins offered.
        jobs->setPageDialog([this](QPrinter& printer, QPageLayout::Unit, QMarginsF&, QWidget*) {
            // The margins are left untouched and true stands for OK, so a job goes on without a
            // dialog waiting for input.
            printToPdf(printer);
            return true;
        });
        frame->setPrintExportJobs(std::move(jobs));
        frame->resize(1000, 640);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
        frame->showPreviewMode();
        // The list comes into being with the preview mode, so the spy cannot be set up earlier.
        // The fill arrives through the event loop, which wait() runs.
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        EXPECT_TRUE(filled.wait(5000));
        previewtest::settle(db.data);
    }
    ~PrintExportDriveTest() override
    {
        // The window goes before the database because its views hold references to it. A test may
        // have deleted the window already; the pointer is then null and the delete does nothing.
        delete frame.data();
        db.data.closeDatabase();
        dataengine::getSettings() = dataengine::AppSettings();
    }

    // An attachment is made in two parts: the content is stored in the database under a file id,
    // and the item gets a file field that refers to this id. The expected bytes are noted as well,
    // for comparison with an export.
    void attach(const std::wstring& name, const std::string& bytes)
    {
        const std::wstring source = folder.writeFile("source.bin", bytes);
        dataengine::File2 file(dataengine::File2::FLAG_CONTENT);
        ASSERT_EQ(file.loadFromFile(source), 0);
        const int fileId = db.data.storeFile(file);
        // The data set hands out its items as const, and the field has to be added to the stored
        // item itself, not to a copy.
        auto* item = const_cast<dataengine::UserEntity*>(db.data.getSerializator().getUserDataSet().findById(attached));
        const dataengine::Field added =
            item->addField(name, dataengine::TYPE_FILE, dataengine::REP_FILE, 0, RECT{0, 0, 10, 10}, true);
        // The field holds the id as decimal text, so file 5 is stored as "5". The order id of the
        // new field is its index in userfields.
        item->userfields.at(added.orderid()).value = std::to_wstring(fileId);
        attachments[zrcommon::toUTF8(name)] = bytes;
    }

    void printToPdf(QPrinter& printer) const
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdfPath.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // The casts and dereferences are unchecked. They hold while the frame shows the splitter built
    // by the factory, and no longer once a test has deleted that view.
    UserDataList& list() { return *static_cast<ListTreeSplitter*>(frame->getModeView())->getLeftPane()->getList(); }
    PrintExportJobs& jobs() { return *frame->getPrintExportJobs(); }
    // The whole text must match, including a shortcut after a tab, as in the Properties command.
    // The first match wins, and an unknown text gives null.
    QAction* menuAction(const QString& text)
    {
        for (QAction* action : frame->menuBar()->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Runs the menu command once the frame has refreshed its states, as a menu opened by the user does.
    void choose(const QString& text)
    {
        // Enabled states are brought up to date on request. Without this call the check below
        // would see the state left by an earlier step.
        frame->updateCommandStates();
        QAction* action = menuAction(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        action->trigger();
    }
    // The export thread having stopped does not mean that the window has handled its last message,
    // so callers also wait for a visible result or process events.
    bool jobDone() { return !db.data.getExportThread().isRunning(); }
    // Ids come in the order of the rows shown, which is the order expected in printed and exported
    // output.
    std::vector<int> listedIds()
    {
        std::vector<int> ids;
        for (int row = 0; row < list().getRowCount(); ++row)
            ids.push_back(list().getItemId(row));
        return ids;
    }
    // Buttons are found by the command id stored in the action's data, so the tests do not depend
    // on captions or positions. An id that is not on the toolbar gives null.
    static QToolButton* previewButton(printview::ZRPrintViewDlg& preview, unsigned id)
    {
        for (QAction* action : preview.toolBar()->actions())
            if (action->data().toUInt() == id)
                return qobject_cast<QToolButton*>(preview.toolBar()->widgetForAction(action));
        return nullptr;
    }

    PreviewTestDatabase db;
    previewtest::RecordingHost host;
    DataFrameData frameData;
    // The folder is declared before the three paths below because their initializers use it;
    // members are built in this order.
    fwktest::TemporaryFolder folder;
    std::wstring path = folder.wide("Generated.fwx");
    fs::path pdfPath = folder.path() / "printed.pdf";
    zrplatform::ProfileStore profile{folder.wide("profile")};
    // This pointer turns null when the window is deleted, which lets a test close it early without
    // a second delete at the end.
    QPointer<MainFrame> frame;
    QList<QUrl> opened;
    int attached = 0;
    std::map<std::string, std::string> attachments;
};

TEST_F(PrintExportDriveTest, ItemListPreviewedPagedZoomedAndPrintedToPdf)
{
    const std::vector<int> ids = listedIds();
    // More than a hundred rows are needed for the list to spread over several pages, which the
    // paging below relies on.
    ASSERT_GT(ids.size(), 100u);
    choose("Print preview");
    // Preview data is prepared in the background, so the dialog appears some time after the
    // command returns. The page count is filled in later still and is waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs().getPreviewDialog() != nullptr; }, 20000));
    printview::ZRPrintViewDlg& preview = *jobs().getPreviewDialog();
    EXPECT_TRUE(preview.isMaximized());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.pageCountLabel()->text().isEmpty(); }, 20000));
    frame->updateCommandStates();
    EXPECT_FALSE(menuAction("Print preview")->isEnabled()) << "one preview at a time";
    // The label has one character in front of the number, which mid(1) drops. Text that is no
    // number becomes 0 and fails the next check.
    const int pages = preview.pageCountLabel()->text().mid(1).toInt();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(preview.pageEdit()->text(), "1");

    QTest::mouseClick(previewButton(preview, printview::ID_PREVIEW_NEXT_PAGE), Qt::LeftButton);
    EXPECT_EQ(preview.pageEdit()->text(), "2");
    // A missing entry would give index -1 and clear the selection, leaving the zoom unproven; the
    // scroll range checked next shows that it took effect.
    preview.zoomCombo()->setCurrentIndex(preview.zoomCombo()->findText("200%"));
    EXPECT_GT(preview.previewCtrl()->verticalScrollBar()->maximum(), 0) << "a page at 200 % scrolls";
    fwktest::grabWidget(preview, QStringLiteral("print-preview-item-list-200"));
    preview.zoomCombo()->setCurrentIndex(preview.zoomCombo()->findText("50%"));
    fwktest::grabWidget(preview, QStringLiteral("print-preview-item-list-50"));

    QTest::mouseClick(previewButton(preview, printview::ID_PREVIEW_PRINT), Qt::LeftButton);
    const QString text = fwktest::pdfText(pdfPath.string());
    // The extracted text has a form feed for each page, so their number is compared with the page
    // count of the preview.
    EXPECT_EQ(text.count(QChar('\f')), pages) << "every page printed";
    // First, middle and last item together show that the output was not cut off at either end or
    // in between.
    for (int id : {ids.front(), ids[ids.size() / 2], ids.back()})
        EXPECT_TRUE(text.contains(QString::fromStdWString(db.item(id).fields.at(0).value))) << id;

    QTest::mouseClick(previewButton(preview, printview::ID_PREVIEW_EXIT), Qt::LeftButton);
    // The closed dialog is deleted through a posted event. Sending these events now makes the
    // pointer null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(jobs().getPreviewDialog(), nullptr);
    frame->updateCommandStates();
    EXPECT_TRUE(menuAction("Print preview")->isEnabled());
}

TEST_F(PrintExportDriveTest, AnOpenedItemIsPreviewedAndPrintedAsItsFormShowsIt)
{
    const std::vector<int> ids = listedIds();
    ASSERT_GE(ids.size(), 2u);
    // The stored value is taken before anything is typed; it serves to find the field, to build
    // the expected print and to prove that nothing was saved.
    const std::wstring stored = db.item(ids.front()).fields.at(0).value;
    const QRect firstRow = list().visualRect(list().getModel()->index(0, 0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return static_cast<ListTreeSplitter*>(frame->getModeView())->getLeftPane()->isFormShown(); }, 10000));
    // What is typed into the field that shows the first value is printed without being saved.
    zrgui::ZRRichEditCtrl* firstField = nullptr;
    // Several fields may exist in the form, so the right one is recognised by being visible and
    // holding the stored value. If more than one matches, the last is used.
    for (auto* edit : frame->findChildren<zrgui::ZRRichEditCtrl*>())
        if (edit->isVisible() && edit->getWindowText() == stored)
            firstField = edit;
    ASSERT_NE(firstField, nullptr);
    QTest::mouseClick(firstField->viewport(), Qt::LeftButton);
    // The caret has to be at the end, since the print is searched for the stored value followed
    // directly by the addition.
    QTest::keyClick(firstField, Qt::Key_End);
    type(firstField, QStringLiteral(" Zebulon"));

    choose("Print preview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs().getPreviewDialog() != nullptr; }, 20000));
    printview::ZRPrintViewDlg& preview = *jobs().getPreviewDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.pageCountLabel()->text().isEmpty(); }, 20000));
    fwktest::grabWidget(preview, QStringLiteral("print-preview-opened-item"));
    QTest::mouseClick(previewButton(preview, printview::ID_PREVIEW_PRINT), Qt::LeftButton);
    const QString text = fwktest::pdfText(pdfPath.string());
    EXPECT_TRUE(text.contains(QString::fromStdWString(stored) + QStringLiteral(" Zebulon"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromStdWString(db.item(ids[1]).fields.at(0).value))) << "only the opened item";
    QTest::mouseClick(previewButton(preview, printview::ID_PREVIEW_EXIT), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(db.item(ids.front()).fields.at(0).value, stored);
}

TEST_F(PrintExportDriveTest, AnEmptyListOpensNoPreview)
{
    {
        // The spy is set up before typing, so a list that refills quickly cannot emit its signal
        // unseen.
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        QTest::keyClicks(static_cast<ListTreeSplitter*>(frame->getModeView())->getLeftPane()->getSearchPanel()->getSearchText(),
                         QStringLiteral("nobody by this name"));
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(db.data);
    }
    ASSERT_EQ(list().getRowCount(), 0);
    fwktest::ScriptedAnswerer answerer;

    choose("Print preview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobDone(); }, 20000));
    // The thread has stopped by now, but its message to the window may still be queued. Processing
    // it first makes the missing preview and the missing message box meaningful.
    QCoreApplication::processEvents();
    EXPECT_EQ(jobs().getPreviewDialog(), nullptr);
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join(" | ").toStdString();
    frame->updateCommandStates();
    EXPECT_TRUE(menuAction("Print preview")->isEnabled());
}

TEST_F(PrintExportDriveTest, CsvExportThroughTheWizardWritesTheCheckedColumnsUnderTheirNames)
{
    const fs::path csvPath = folder.path() / "clients.csv";
    // The handler is registered before the command is chosen because the wizard is modal and its
    // own event loop runs while it is open.
    whenModal<exportview::ZRExportWizardDlg>([&](exportview::ZRExportWizardDlg* wizard) {
        zrlistctrl::ZRListCtrl& grid = *wizard->grid();
        // Each grid row stands for one column of the export: row 2 is Code with its check box in
        // column 0, and row 1 is Mail with its editable name in column 2.
        const auto cell = [&](int row, int column) { return grid.visualRect(grid.model()->index(row, column)); };
        // Name, Mail, Code, Creation date, Modification date: Code unchecked, Mail renamed.
        QWidget* codeBox = grid.viewport()->childAt(zrlistctrl::ZRCellCheckBox::boxRect(cell(2, 0)).center());
        ASSERT_NE(codeBox, nullptr);
        QTest::mouseClick(codeBox, Qt::LeftButton);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(1, 2).center());
        // If the click opened no editor, the renaming is skipped and the header check below fails
        // on the old name.
        if (auto* editor = grid.viewport()->findChild<zrlistctrl::ZRListEditCtrl*>()) {
            editor->selectAll();
            QTest::keyClicks(editor, "E-mail");
            QTest::keyClick(editor, Qt::Key_Return);
        }
        fwktest::grabWidget(*wizard, QStringLiteral("print-export-csv-wizard"));
        wizard->pathEdit()->setText(QString::fromStdString(csvPath.string()));
        QTest::mouseClick(wizard->exportButton(), Qt::LeftButton);
    });
    choose("CSV");
    // The folder is opened after the file has been written, so both conditions together mark the
    // point where the file can be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty() && jobDone(); }, 20000));
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(QString::fromStdString(folder.path().string())));
    EXPECT_EQ(dataengine::getSettings().last_csv_export_path, zrplatform::fromFilePath(csvPath));

    const QStringList lines = QString::fromUtf8(fwktest::contentOf(csvPath)).split("\r\n");
    const std::vector<int> ids = listedIds();
    // One header and one line per item. A line break after the last item would add an empty piece
    // to the split, so the equal count also shows that there is none: 3 items give 4 lines.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(ids.size() + 1));
    EXPECT_EQ(lines.front(), "Name, E-mail, Creation date, Modification date");
    for (size_t row = 0; row < ids.size(); ++row) {
        const dataengine::UserEntity item = db.item(ids[row]);
        // Splitting at a comma and a space works because the generated values contain neither
        // together. Five columns less the unchecked one leave 4.
        const QStringList values = lines[static_cast<qsizetype>(row + 1)].split(", ");
        ASSERT_EQ(values.size(), 4) << lines[static_cast<qsizetype>(row + 1)].toStdString();
        EXPECT_EQ(values[0].toStdWString(), item.fields.at(0).value);
        EXPECT_EQ(values[1].toStdWString(), item.fields.at(1).value);
    }
}

TEST_F(PrintExportDriveTest, AttachedFilesExportedIntoTheChosenFolder)
{
    const fs::path target = folder.path() / "exports";
    fs::create_directories(target);
    QString caption;
    whenModal<QFileDialog>([&](QFileDialog* browser) {
        caption = browser->windowTitle();
        browser->setDirectory(QString::fromStdString(target.string()));
        // accept is protected in QFileDialog, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(browser, "accept");
    });
    choose("File(s)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty() && jobDone(); }, 20000));
    EXPECT_EQ(caption, "Specify export location...");
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(QString::fromStdString(target.string())));
    EXPECT_EQ(dataengine::getSettings().last_files_export_path, zrplatform::fromFilePath(target));
    std::map<std::string, std::string> written;
    for (const auto& entry : fs::directory_iterator(target))
        written[entry.path().filename().string()] = fwktest::contentOf(entry.path());
    // Comparing whole maps catches a missing file, an extra one and changed content alike,
    // including the zero byte in the photo.
    EXPECT_EQ(written, attachments);
}

TEST_F(PrintExportDriveTest, PasswordChangedInThePropertiesSheetOpensTheSavedFile)
{
    whenModal<properties::PropertiesDlg>([](properties::PropertiesDlg* sheet) {
        auto* security = sheet->findChild<properties::SecurityPage*>();
        // Without the page the sheet is closed at once, so the test fails at the password check
        // and does not hang in the modal loop.
        if (security == nullptr) {
            sheet->reject();
            return;
        }
        sheet->tabWidget()->setCurrentIndex(sheet->tabWidget()->indexOf(security));
        // This second handler is nested because its dialog opens from within the sheet. It must be
        // in place before the click on the change button, which runs that dialog.
        whenModal<properties::ChangePasswordDlg>([](properties::ChangePasswordDlg* dialog) {
            type(dialog->newPasswordEdit(), QStringLiteral("n\u00e9w-secret"));
            type(dialog->repeatPasswordEdit(), QStringLiteral("n\u00e9w-secret"));
            QTest::keyClick(dialog->repeatPasswordEdit(), Qt::Key_Return);
        });
        QTest::mouseClick(security->changeButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    });
    choose("Properties\tAlt+Enter");
    ASSERT_EQ(db.data.getPassword(), L"n\u00e9w-secret");
    const std::map<int, std::wstring> before = firstValues(db.data);
    // Until now the new password is known in memory. An empty path saves into the file already
    // open, the one that is read back below.
    ASSERT_EQ(db.data.runUpdate(true, std::wstring()), 0);
    delete frame.data();
    db.data.closeDatabase();

    dataengine::Data reopened(true);
    ASSERT_EQ(reopened.openDatabase(path, false), 0);
    // The password hash is in the file header, which can be read after opening and before any
    // password is given.
    const zrcrypt::ZRSHA256& hash = reopened.getSerializator().getFileHeader().getPasswordHash();
    const std::string fresh = zrcommon::toUTF8(L"n\u00e9w-secret");
    EXPECT_FALSE(hash.verify(zrcommon::ZRByteBuffer())) << "the file asks for a password";
    EXPECT_TRUE(hash.verify(zrcommon::ZRByteBuffer(reinterpret_cast<const unsigned char*>(fresh.data()),
                                                   static_cast<int32_t>(fresh.size()))));
    // The default argument stands for no password. The failed attempt leaves the object usable, as
    // the next line loads the same file with the right one.
    EXPECT_NE(shelltest::openAndLoad(reopened, path), 0) << "the old, empty password no longer opens it";
    ASSERT_EQ(shelltest::openAndLoad(reopened, path, L"n\u00e9w-secret"), 0);
    EXPECT_EQ(firstValues(reopened), before);
    reopened.closeDatabase();
}

} // namespace

namespace {

TEST_F(PrintExportDriveTest, PreviewThatCannotBeLaidOutIsReportedAndLeavesPrintingAvailable)
{
    // Margins that leave no room on the sheet.
    jobs().setPageDialog([this](QPrinter& printer, QPageLayout::Unit, QMarginsF& margins, QWidget*) {
        printToPdf(printer);
        // Taken in millimetres, the margins need 110 + 110 = 220 across and 150 + 150 = 300 down,
        // more than the 210 by 297 of an A4 sheet.
        margins = QMarginsF(110, 150, 110, 150);
        return true;
    });
    fwktest::ScriptedAnswerer answerer;
    choose("Print preview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.isEmpty() && jobDone(); }, 5000))
        << (jobs().getPreviewDialog() ? jobs().getPreviewDialog()->pageCountLabel()->text().toStdString() : "none");
    // Exactly one message is expected: the failure is reported once, and the preview dialog does
    // not stay behind.
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts.front().startsWith("Print preview failed (")) << answerer.texts.front().toStdString();
    EXPECT_EQ(answerer.icons, QList<QMessageBox::Icon>({QMessageBox::Critical}));
    EXPECT_EQ(jobs().getPreviewDialog(), nullptr);
    frame->updateCommandStates();
    EXPECT_TRUE(menuAction("Print preview")->isEnabled());
}

} // namespace

namespace {

TEST_F(PrintExportDriveTest, JobResultsReportFailuresAndFilesThatCouldNotBeSaved)
{
    fwktest::ScriptedAnswerer answerer;
    // A job that ended in an error.
    sendMessage(frame->handle(), WM_APP_JOB_PROGRESS, 40, (1 << 16) | dataengine::EXPORT_JOB_CSV);
    // The last argument of the message carries the job kind in its lower 16 bits and the error
    // code above them. 1 << 16 therefore arrives as code 1 in the text checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.texts.size() == 1; }, 5000));
    // A file export that wrote one file of three into a folder.
    const fs::path target = folder.path() / "partly";
    fs::create_directories(target);
    // The thread is not started. Its request is filled in by hand, and the message sent afterwards
    // makes the window read the result as if a job had just ended.
    dataengine::ExportThread& job = db.data.getExportThread();
    job.resetJob(true);
    auto files = std::make_unique<exportengine::ZRFileExport>(zrplatform::fromFilePath(target));
    files->increaseFilesExported();
    files->increaseFileExportFailures();
    files->increaseFileExportFailures();
    // The counters are set before the move because the job owns the export from here on and the
    // local pointer is null.
    job.m_pExport = std::move(files);
    job.m_nJobKind = dataengine::EXPORT_JOB_FILES;
    sendMessage(frame->handle(), WM_APP_JOB_PROGRESS, 100, dataengine::EXPORT_JOB_FILES);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.texts.size() == 2; }, 5000));

    EXPECT_EQ(answerer.texts, QStringList({"Export failed (code: 1).", "2 file(s) could not be saved."}));
    EXPECT_EQ(answerer.icons, QList<QMessageBox::Icon>({QMessageBox::Critical, QMessageBox::Warning}));
    // The one entry comes from the file export, which opens its folder although two files failed.
    // The CSV job that ended in an error opened nothing.
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(QString::fromStdString(target.string()))}));
    EXPECT_EQ(job.m_pExport, nullptr) << "the request is reset";
}

TEST_F(PrintExportDriveTest, CancelledWizardWritesNothing)
{
    // A remembered path gives a wrongly started export a place to write to, so its file would be
    // found below.
    dataengine::getSettings().last_csv_export_path = folder.wide("kept.csv");
    whenModal<exportview::ZRExportWizardDlg>([](exportview::ZRExportWizardDlg* wizard) { wizard->reject(); });
    choose("CSV");
    // There is no event to wait for when nothing happens, so a short pause gives an unwanted job
    // time to show itself.
    QTest::qWait(200);
    EXPECT_FALSE(db.data.getExportThread().isRunning());
    EXPECT_EQ(db.data.getExportThread().m_pExportMapping, nullptr);
    EXPECT_FALSE(fs::exists(folder.path() / "kept.csv"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PrintExportDriveTest, CommandsFollowTheDatabaseTheModeAndTheShownForm)
{
    // With a database open and the list shown, the four commands start out enabled; this is the
    // state the later steps are compared with.
    frame->updateCommandStates();
    for (const char* command : {"Print preview", "Printer settings", "CSV", "File(s)"})
        EXPECT_TRUE(menuAction(command)->isEnabled()) << command;

    // An item open in the form: the list's CSV export gives way; printing and files take the item.
    const QRect firstRow = list().visualRect(list().getModel()->index(0, 0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return static_cast<ListTreeSplitter*>(frame->getModeView())->getLeftPane()->isFormShown(); }, 10000));
    // Opening the form does not by itself renew the actions as far as this test relies on it, so
    // the states are requested again before they are read.
    frame->updateCommandStates();
    EXPECT_FALSE(menuAction("CSV")->isEnabled());
    EXPECT_TRUE(menuAction("Print preview")->isEnabled());
    EXPECT_TRUE(menuAction("File(s)")->isEnabled());

    // The view works on the database and has to go first. With both gone there is nothing left to
    // print or export, so the four commands are expected to be disabled.
    delete frame->getModeView();
    db.data.closeDatabase();
    frame->updateCommandStates();
    for (const char* command : {"Print preview", "Printer settings", "CSV", "File(s)"})
        EXPECT_FALSE(menuAction(command)->isEnabled()) << command;
}

} // namespace
