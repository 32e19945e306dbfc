// The real main window, started as the program starts it on a database file, and its dialogs opened from the
// menus as a user opens them: each fits its content at the default font and keeps one size across its tabs, the
// wizard opens centred over the window, printing asks one page set-up (never a dialog titled "Print" and never
// Qt's page set-up warning), and the designer's category check list opens on the screen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "dataengine/AppServices.h"
#include "dataengine/AppSettings.h"
#include "dataengine/Data.h"
#include "edit_mode/EditSplitterWnd.h"
#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityListCtrl.h"
#include "edit_mode/EntityView.h"
#include "preview_mode/CatPropsDlg.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "shell/PageSetupDialog.h"
#include "shell/PrintExportJobs.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/settings/SettingsDlg.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/ControlsFit.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PdfText.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZRTreeNode.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/listctrl/ZRListCheckComboBoxCtrl.h"
#include "zrimex/printview/ZRPrintViewDlg.h"

using fwktest::whenModal;

namespace {

namespace fs = std::filesystem;

// Qt's warnings while it lives.
class WarningsSeen {
public:
    WarningsSeen() { s_pSeen = &m_Texts, m_Previous = qInstallMessageHandler(&WarningsSeen::handle); }
    ~WarningsSeen()
    {
        qInstallMessageHandler(m_Previous);
        s_pSeen = nullptr;
    }
    const QStringList& texts() const { return m_Texts; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && s_pSeen != nullptr)
            s_pSeen->append(text);
    }
    static inline QStringList* s_pSeen = nullptr;
    QStringList m_Texts;
    QtMessageHandler m_Previous = nullptr;
};

// A database of two forms, two categories and a note, written to the file.
void writeDatabase(const std::wstring& path)
{
    shelltest::createDatabase(path);
    dataengine::Data writer(true);
    ASSERT_EQ(shelltest::openAndLoad(writer, path), 0);
    writer.addRootCategory(L"Home");
    writer.addRootCategory(L"Work");
    shelltest::addItem(writer, L"Note", L"Remember the milk");
    ASSERT_EQ(writer.runUpdate(true, std::wstring()), 0);
    writer.closeDatabase();
}

// Opens the menu of the menu bar by a click on its title and clicks the item, as a user does. A dialog the item
// opens runs (and is answered) before this returns.
void chooseFromMenu(MainFrame& frame, const QString& menuTitle, const QString& itemText)
{
    // The frame's timer has refreshed the states by the time a user gets to the menu.
    frame.updateCommandStates();
    QMenuBar* bar = frame.menuBar();
    QAction* title = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == menuTitle)
            title = action;
    ASSERT_NE(title, nullptr) << menuTitle.toStdString();
    QMenu* menu = title->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000)) << menuTitle.toStdString();
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == itemText)
            item = action;
    ASSERT_NE(item, nullptr) << itemText.toStdString();
    ASSERT_TRUE(item->isEnabled()) << itemText.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Every tab of the sheet fits and shows at one size; the sheet is then cancelled.
void expectTabsFitAndCancel(zrgui::ZRPropertySheet* sheet, const QString& name, size_t tabs)
{
    fwktest::expectEveryTabFitsInOneSize(*sheet->tabWidget(), name, tabs);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
}

QToolButton* previewButton(printview::ZRPrintViewDlg& preview, unsigned id)
{
    for (QAction* action : preview.toolBar()->actions())
        if (action->data().toUInt() == id)
            return qobject_cast<QToolButton*>(preview.toolBar()->widgetForAction(action));
    return nullptr;
}

TEST(MainWindowDialogs, EachDialogOfTheMenusFitsAndPrintingAsksOnePageSetup)
{
    // Margins in millimetres, whatever the machine's locale.
    fwktest::ScopedEnv metric("LC_ALL", "C.UTF-8");
    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Household/Household.fwx");
    fs::create_directories(folder.path() / "Household");
    writeDatabase(path);
    // The database was opened before: the settings file names it, and the start opens it again.
    dataengine::AppSettings settings;
    settings.addRecentDatabase(path);
    applySettings(settings, true);
    app.getSettings() = dataengine::AppSettings();
    const WarningsSeen warnings;

    ASSERT_TRUE(app.initInstance());
    QPointer<MainFrame> frame = app.getMainWindow();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.isOpen() && !data.getUpdateThread().isRunning() &&
                                             frame->getMode() == 120; }, 10000));
    frame->showMaximized();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    // Database, Properties: six tabs, all in sight.
    auto properties = whenModal<properties::PropertiesDlg>(
        [](properties::PropertiesDlg* sheet) { expectTabsFitAndCancel(sheet, "drive-properties", 6); });
    chooseFromMenu(*frame, "&Database", "Properties\tAlt+Enter");
    EXPECT_TRUE(*properties);

    // View, Settings: three tabs at one size.
    auto settingsSheet = whenModal<settings::SettingsDlg>(
        [](settings::SettingsDlg* sheet) { expectTabsFitAndCancel(sheet, "drive-settings", 3); });
    chooseFromMenu(*frame, "&View", "Settings\tCtrl+Shift+S");
    EXPECT_TRUE(*settingsSheet);

    // Database, Open: the wizard, centred over the window.
    QPoint wizardCentre;
    auto wizard = whenModal<dbwizard::DBWizardDlg>([&](dbwizard::DBWizardDlg* dialog) {
        wizardCentre = dialog->geometry().center();
        expectTabsFitAndCancel(dialog, "drive-wizard", 2);
    });
    chooseFromMenu(*frame, "&Database", "Open\tCtrl+O");
    EXPECT_TRUE(*wizard);
    EXPECT_LE((wizardCentre - frame->geometry().center()).manhattanLength(), 2);

    // A category's Properties from the tree's menu: the title shows whole.
    auto* preview = dynamic_cast<preview_mode::ListTreeSplitter*>(frame->getModeView());
    ASSERT_NE(preview, nullptr);
    preview_mode::CatsTreeCtrl* tree = preview->getRightPane()->getTree();
    const QPoint home = tree->visualItemRect(tree->getNodeByName("Home")->getRawNode()).center();
    const auto chosen = fwktest::chooseInNextPopupMenu(QStringLiteral("Properties"));
    auto category = whenModal<preview_mode::CatPropsDlg>([](preview_mode::CatPropsDlg* dialog) {
        EXPECT_TRUE(fwktest::titleFits(*dialog));
        const QStringList clipped = fwktest::clippedControls(*dialog);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join("; ").toStdString();
        fwktest::grabWidget(*dialog, QStringLiteral("drive-category-properties"));
        dialog->reject();
    });
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, home);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, home);
    EXPECT_TRUE(*chosen);
    EXPECT_TRUE(*category);

    // Database, Print preview: the first one asks the page set-up, where the user chooses a PDF file.
    const QString pdf = QString::fromStdWString(folder.wide("Household.pdf"));
    QStringList dialogTitles;
    auto firstSetup = whenModal<QDialog>([&](QDialog* dialog) {
        dialogTitles << dialog->windowTitle();
        auto* setup = qobject_cast<PageSetupDialog*>(dialog);
        if (setup == nullptr) {
            dialog->reject();
            return;
        }
        const QStringList clipped = fwktest::clippedControls(*setup);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join("; ").toStdString();
        QTest::keyClick(setup->printerList(), Qt::Key_End);
        QTest::keyClick(setup->fileEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(setup->fileEdit(), pdf);
        fwktest::grabWidget(*setup, QStringLiteral("drive-page-setup"));
        QTest::mouseClick(setup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    chooseFromMenu(*frame, "&Database", "Print preview");
    EXPECT_TRUE(*firstSetup);
    PrintExportJobs& jobs = *frame->getPrintExportJobs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs.getPreviewDialog() != nullptr; }, 20000));
    printview::ZRPrintViewDlg& printPreview = *jobs.getPreviewDialog();
    // The pages are laid out between the window's events; the page count shows when they are.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printPreview.pageCountLabel()->text().isEmpty(); }, 20000));
    fwktest::grabWidget(printPreview, QStringLiteral("drive-print-preview"));
    QTest::mouseClick(previewButton(printPreview, printview::ID_PREVIEW_PRINT), Qt::LeftButton);
    EXPECT_TRUE(fwktest::pdfText(pdf.toStdString()).contains(QStringLiteral("1/1"))) << "printed into the file chosen";
    QTest::mouseClick(previewButton(printPreview, printview::ID_PREVIEW_EXIT), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs.getPreviewDialog() == nullptr; }, 5000));

    // Database, Printer settings: the same page set-up, with the file chosen before.
    QString fileShown;
    auto secondSetup = whenModal<QDialog>([&](QDialog* dialog) {
        dialogTitles << dialog->windowTitle();
        if (auto* setup = qobject_cast<PageSetupDialog*>(dialog))
            fileShown = setup->fileEdit()->text();
        dialog->reject();
    });
    chooseFromMenu(*frame, "&Database", "Printer settings");
    EXPECT_TRUE(*secondSetup);
    EXPECT_EQ(dialogTitles, (QStringList{"Page Setup", "Page Setup"}));
    EXPECT_EQ(fileShown, pdf);

    // View, Design View: the check list of a form's categories, at the right edge of the screen, opens on it.
    chooseFromMenu(*frame, "&View", "Design View\tCtrl+D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->getMode() == 121; }, 5000));
    auto* designer = dynamic_cast<edit_mode::EditSplitterWnd*>(frame->getModeView());
    ASSERT_NE(designer, nullptr);
    edit_mode::EntityDefsList& forms = *designer->getLeftPane()->getFormsList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms.model()->rowCount() == 2; }, 5000));
    QTest::mouseClick(forms.viewport(), Qt::LeftButton, {}, forms.visualRect(forms.model()->index(0, 0)).center());
    auto* formPane = qobject_cast<edit_mode::EntityView*>(designer->getRightPane());
    ASSERT_NE(formPane, nullptr);
    edit_mode::EntityListCtrl& grid = *formPane->getGrid();
    const QRect cell = grid.visualRect(grid.model()->index(edit_mode::EntityListCtrl::ROW_CATEGORY, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    auto* checkList = grid.viewport()->findChild<zrlistctrl::ZRListCheckComboBoxCtrl*>();
    ASSERT_NE(checkList, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkList->view()->isVisible(); }, 5000));
    QWidget* popup = checkList->view()->window();
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(popup->geometry()));
    fwktest::grabWidget(*popup, QStringLiteral("drive-category-check-list"));
    checkList->hidePopup();

    for (const QString& text : warnings.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("QPageSetupDialog"))) << text.toStdString();

    // Database, Exit: asked, saved, gone.
    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    chooseFromMenu(*frame, "&Database", "E&xit\tAlt+X");
    EXPECT_TRUE(leave->shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 10000));
    EXPECT_FALSE(data.isOpen());
}

} // namespace
