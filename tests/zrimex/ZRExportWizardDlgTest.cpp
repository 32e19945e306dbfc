/*
 * Drives the export wizard the way a user does, with mouse clicks and key strokes on a shown
 * window, and checks what it displays and which mapping it hands back. A test builds a mapping,
 * open() gives it to a new dialog, the helpers edit cells, and getExportMapping() is read
 * afterwards. Grid column 0 holds the check box, column 1 the source name and column 2 the
 * editable target name. Edits stay in the grid until an export with valid input; the mapping is
 * unchanged before that.
 */
#include "zrimex/exportview/ZRExportWizardDlg.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/listctrl/ZRCellCheckBox.h"
#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using exportengine::ZRExportMapping;
using exportview::ZRExportWizardDlg;

namespace {

// A mapping item as source name, source id, target name, exported.
using Item = std::tuple<std::wstring, int, std::wstring, bool>;

// Leaves the file path out, so a dialog's mapping can be compared with threeColumns(L"") whatever
// path it was opened with.
std::vector<Item> itemsOf(const ZRExportMapping& mapping)
{
    std::vector<Item> items;
    for (const auto& item : mapping.getExportMappingItems())
        items.emplace_back(item.sourceName, item.sourceId, item.targetName, item.exported);
    return items;
}

// Three columns whose ids are not their rows, the last one not exported.
ZRExportMapping threeColumns(const std::wstring& path)
{
    ZRExportMapping mapping;
    mapping.addMappingItem(L"Name", 7, L"Name", true);
    mapping.addMappingItem(L"Phone", 3, L"Phone", true);
    mapping.addMappingItem(L"Created", 12, L"Created", false);
    mapping.setFilePath(path);
    return mapping;
}

class ExportWizard : public fwktest::GuiTest {
protected:
    void open(const ZRExportMapping& mapping)
    {
        // A second call in one test builds the new dialog before the assignment destroys the old
        // one; grid or editor pointers taken earlier dangle after that.
        dlg = std::make_unique<ZRExportWizardDlg>(mapping);
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    zrlistctrl::ZRListCtrl& grid() const { return *dlg->grid(); }
    QRect cellRect(int row, int column) const { return grid().visualRect(grid().model()->index(row, column)); }
    // The box window in the middle of the cell's box, as the user sees it there.
    void clickCheckBox(int row)
    {
        QWidget* box = grid().viewport()->childAt(zrlistctrl::ZRCellCheckBox::boxRect(cellRect(row, 0)).center());
        ASSERT_NE(box, nullptr) << "no box shown in row " << row;
        QTest::mouseClick(box, Qt::LeftButton);
    }
    // Opens the target name's editor of the row; null when none opened.
    zrlistctrl::ZRListEditCtrl* editTarget(int row)
    {
        // An editor closed earlier may still wait for its posted deletion. Flushing that first
        // makes findChild() return the editor this click opens and not a leftover one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellRect(row, 2).center());
        return grid().viewport()->findChild<zrlistctrl::ZRListEditCtrl*>();
    }
    void typeTarget(int row, const QString& text)
    {
        zrlistctrl::ZRListEditCtrl* editor = editTarget(row);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Backspace clears the selected text by itself, because an empty new text sends no keys
        // that would replace it. Return then commits the edit to the grid.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void clickCheckAll()
    {
        // A QCheckBox reacts to clicks on its indicator and label, not on its whole width, so the
        // click goes near the left edge; the centre of a stretched box could miss.
        QTest::mouseClick(dlg->checkAllBox(), Qt::LeftButton, {}, QPoint(8, dlg->checkAllBox()->height() / 2));
    }
    std::vector<bool> checks() const
    {
        std::vector<bool> values;
        for (int row = 0; row < grid().getRowCount(); ++row)
            values.push_back(grid().getValueInt(row, 0) != 0);
        return values;
    }

    fwktest::TemporaryFolder folder;
    std::unique_ptr<ZRExportWizardDlg> dlg;
};

} // namespace

TEST_F(ExportWizard, DefaultPathIsInTheHomeFolderAndEmptyWithoutOne)
{
    struct Case {
        const char* home;
        std::wstring expected;
    };
    // The default is the home folder plus fwk.csv with one slash between them, whether or not HOME
    // ends in one. An empty and an unset HOME both leave the edit empty.
    const Case cases[] = {
        {"/home/ann", L"/home/ann/fwk.csv"},
        {"/home/ann/", L"/home/ann/fwk.csv"},
        {"", L""},
        {nullptr, L""},
    };
    for (const Case& c : cases) {
        fwktest::ScopedEnv home("HOME", c.home);
        open(threeColumns(L""));
        EXPECT_EQ(dlg->pathEdit()->text().toStdWString(), c.expected) << (c.home ? c.home : "(unset)");
    }
}

TEST_F(ExportWizard, StoredPathIsKeptWhileItsFolderExists)
{
    fwktest::ScopedEnv home("HOME", "/home/ann");
    struct Case {
        std::wstring stored;
        std::wstring shown;
    };
    // The folder decides, not the file: the test creates no list.csv, yet its path is kept. A
    // missing folder gives way to the default, while a file in the root folder and a bare name
    // without a folder stay as stored.
    const Case cases[] = {
        {folder.wide("list.csv"), folder.wide("list.csv")},
        {folder.wide("gone/list.csv"), L"/home/ann/fwk.csv"},
        {L"/list.csv", L"/list.csv"},
        {L"list.csv", L"list.csv"},
    };
    for (const Case& c : cases) {
        open(threeColumns(c.stored));
        EXPECT_EQ(dlg->pathEdit()->text().toStdWString(), c.shown);
    }
}

TEST_F(ExportWizard, GridShowsTheMappingAndEditedNamesAndChecksComeBackInOrderWithTheirIds)
{
    open(threeColumns(folder.wide("list.csv")));
    ASSERT_EQ(grid().getRowCount(), 3);
    EXPECT_EQ(grid().model()->headerData(0, Qt::Horizontal).toString(), "Export");
    EXPECT_EQ(grid().model()->headerData(1, Qt::Horizontal).toString(), "Source name");
    EXPECT_EQ(grid().model()->headerData(2, Qt::Horizontal).toString(), "Target name");
    const int client = grid().viewport()->width();
    // The widths are shares of the viewport, not of the window: 400 pixels would give 80 and 140.
    // Two pixels are left for rounding.
    EXPECT_NEAR(grid().columnWidth(0), client * 0.2, 2);
    EXPECT_NEAR(grid().columnWidth(2), client * 0.35, 2);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(dlg->checkAllBox()->isChecked());

    // Row 0 changes its name alone, row 1 its check alone and row 2 both, so the expected list
    // tells the two kinds of edit apart.
    typeTarget(0, "Full name");
    typeTarget(2, "Date");
    clickCheckBox(1);
    clickCheckBox(2);
    fwktest::grabWidget(*dlg, "export_wizard_edited");
    dlg->pathEdit()->setText(QString::fromStdWString(folder.wide("out.csv")));
    QTest::mouseClick(dlg->exportButton(), Qt::LeftButton);

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const std::vector<Item> expected = {
        {L"Name", 7, L"Full name", true}, {L"Phone", 3, L"Phone", false}, {L"Created", 12, L"Date", true}};
    EXPECT_EQ(itemsOf(dlg->getExportMapping()), expected);
    EXPECT_EQ(dlg->getExportMapping().getFilePath(), folder.wide("out.csv"));
}

TEST_F(ExportWizard, CancelLeavesTheMappingAsGiven)
{
    open(threeColumns(folder.wide("list.csv")));
    typeTarget(0, "Full name");
    dlg->reject();
    // Return had already committed the new name to the grid, so this shows that reject() does not
    // carry grid contents over into the mapping.
    EXPECT_EQ(itemsOf(dlg->getExportMapping()), itemsOf(threeColumns(L"")));
}

TEST_F(ExportWizard, ValidationStopsAtTheFirstFaultWithItsMessageAndIcon)
{
    fwktest::ScopedEnv home("HOME", nullptr);
    open(threeColumns(L""));
    // Every fault at once: an empty name in the unchecked row, nothing checked, no path.
    typeTarget(2, "");
    clickCheckBox(0);
    clickCheckBox(1);

    fwktest::ScriptedAnswerer answerer;
    const auto pressExport = [this] { QTest::mouseClick(dlg->exportButton(), Qt::LeftButton); };
    // One press reports one fault, the step after it corrects just that one, and the next press
    // reaches the next check: names, checked rows, an empty path, a path whose folder is missing.
    // The empty name counts although its row is not exported.
    pressExport();
    typeTarget(2, "Date");
    pressExport();
    clickCheckBox(1);
    pressExport();
    const QString badPath = QString::fromStdWString(folder.wide("gone/list.csv"));
    dlg->pathEdit()->setText(badPath);
    pressExport();
    EXPECT_TRUE(dlg->isVisible());
    // Rejected is also the result a QDialog starts with, so it is the visible window above that
    // shows the dialog was not closed.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);

    dlg->pathEdit()->setText(QString::fromStdWString(folder.wide("list.csv")));
    pressExport();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(answerer.texts, QStringList({
                                  "Target column name for column 'Created' is empty. Please correct this.",
                                  "Please check at least one item to be exported.",
                                  "Please choose the target file.",
                                  "Path '" + badPath + "' is invalid. Please correct this.",
                              }));
    EXPECT_EQ(answerer.icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Warning,
                                                        QMessageBox::Warning, QMessageBox::Critical}));
}

TEST_F(ExportWizard, CheckAllStartsCheckedThenUnchecksAndChecksEveryRow)
{
    open(threeColumns(folder.wide("list.csv")));
    // The box starts checked, so the first click unchecks. The second click also turns on the
    // third row, which the mapping had switched off.
    clickCheckAll();
    EXPECT_FALSE(dlg->checkAllBox()->isChecked());
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
    fwktest::grabWidget(*dlg, "export_wizard_unchecked");
    clickCheckAll();
    EXPECT_TRUE(dlg->checkAllBox()->isChecked());
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
}

TEST_F(ExportWizard, EnterAndEscapeInANameEditorStayInTheGrid)
{
    open(threeColumns(folder.wide("list.csv")));
    zrlistctrl::ZRListEditCtrl* editor = editTarget(1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Mobile");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(grid().getValueStr(1, 2), "Mobile");

    editor = editTarget(1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Fax");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(grid().getValueStr(1, 2), "Mobile");
    // "Mobile" is in the grid alone; without an export the mapping still has the old name.
    EXPECT_EQ(itemsOf(dlg->getExportMapping()), itemsOf(threeColumns(L"")));
}

TEST_F(ExportWizard, FileButtonStartsFromTheTypedPathAndPutsTheChoiceIntoTheEdit)
{
    struct Case {
        std::wstring typed;
        QString startName;
    };
    const Case cases[] = {
        {folder.wide("list.csv"), "list.csv"},
        {folder.wide("gone/report.csv"), "report"},
    };
    for (const Case& c : cases) {
        open(threeColumns(L""));
        dlg->pathEdit()->setText(QString::fromStdWString(c.typed));
        QString startName;
        QString filter;
        // The handler is set up before the click, because the click does not return until the
        // modal file dialog has been closed.
        fwktest::whenModal<QFileDialog>([&](QFileDialog* files) {
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            startName = name->text();
            filter = files->selectedNameFilter();
            files->setDirectory(QString::fromStdWString(folder.wide()));
            name->setText("chosen");
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(files, "accept");
        });
        QTest::mouseClick(dlg->chooseFileButton(), Qt::LeftButton);
        EXPECT_EQ(startName, c.startName);
        EXPECT_EQ(filter, "CSV files (*.csv)");
        EXPECT_EQ(dlg->pathEdit()->text().toStdWString(), folder.wide("chosen.csv"));
    }
}
