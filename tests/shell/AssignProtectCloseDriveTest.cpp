// The real program on a real database file with autosave on, used with mouse and keyboard: three items dragged
// from the list onto a category, a password set in the properties sheet, and the database closed with Ctrl+E
// from the Find box. After each step the file, read from outside while the program still runs, holds what the
// user did, so that a program killed then would have lost nothing.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <optional>

#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/UserDataSet.h"
#include "platform/FilePath.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "shell/properties/ChangePasswordDlg.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/properties/SecurityPage.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/OffscreenDrag.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRSortedListModel.h"
#include "zrgui/ZRTreeNode.h"

namespace {

using preview_mode::ListTreeSplitter;
using preview_mode::UserDataList;

const std::wstring kPassword = L"D\u00e9j\u00e0 vu 42";

bool idle(dataengine::Data& data) { return !data.getUpdateThread().isRunning(); }

void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A press on the point and a move well past the drag distance, as a hand starts a drag.
void startDrag(QWidget* viewport, const QPoint& from)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(1, 0));
    QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 5, 0));
}

// The categories of every item of the file, read by a Data of its own; empty when the file does not open.
std::map<int, zrcommon::ZRBitMask> storedCategories(const std::wstring& path, const std::wstring& password)
{
    std::map<int, zrcommon::ZRBitMask> categories;
    dataengine::Data reader(true);
    if (shelltest::openAndLoad(reader, path, password) != 0)
        return categories;
    dataengine::UserDataSet& items = reader.getSerializator().getUserDataSet();
    if (items.initIterator())
        while (const auto* item = dynamic_cast<const dataengine::UserEntity*>(items.getNextObject()))
            categories[item->id] = item->cats_mask;
    reader.closeDatabase();
    return categories;
}

class AssignProtectCloseDriveTest : public ::testing::Test {
protected:
    // Three notes filed under Work; Home empty.
    void createDiary()
    {
        dataengine::Data writer(true);
        dataengine::Entity form = shelltest::makeForm(L"Note");
        writer.saveEntityDef(form);
        dataengine::Categories& categories = writer.getSerializator().getCategories();
        work = categories.addRootCategory(L"Work", 0).getValue();
        home = categories.addRootCategory(L"Home", 0).getValue();
        for (const wchar_t* title : {L"Budget", L"Minutes", L"Travel plan"})
            notes.push_back(shelltest::addItem(writer, L"Note", title, work.getMask()));
        ASSERT_EQ(writer.runUpdate(true, path), 0);
    }

    ListTreeSplitter& browser() { return *static_cast<ListTreeSplitter*>(frame->getModeView()); }
    UserDataList& list() { return *browser().getLeftPane()->getList(); }
    preview_mode::CatsTreeCtrl& tree() { return *browser().getRightPane()->getTree(); }
    QPoint onNode(const QString& name)
    {
        return tree().visualItemRect(tree().getNodeByName(name)->getRawNode()).center();
    }
    QPoint onRow(int row) { return list().visualRect(list().getModel()->index(row, 0)).center(); }
    bool activateFrame()
    {
        return QTest::qWaitFor([&] {
            frame->activateWindow();
            return frame->isActiveWindow();
        }, 10000);
    }
    // Autosave has written every change.
    bool saved()
    {
        return QTest::qWaitFor([&] { return idle(data) && !data.isModified(); }, 20000);
    }

    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    fwktest::TemporaryFolder folder;
    std::wstring path = folder.wide("Diary.fwx");
    zrcommon::ZRBitMask work;
    zrcommon::ZRBitMask home;
    std::vector<int> notes;
    QPointer<MainFrame> frame;
};

TEST_F(AssignProtectCloseDriveTest, ItemsDraggedToACategoryAPasswordAndCtrlEFromTheFindBoxReachTheFile)
{
    createDiary();
    // The diary is the database last opened, and every change is saved at once.
    std::filesystem::remove(zrplatform::toFilePath(app.getSettingsPath()));
    app.getSettings() = dataengine::AppSettings();
    app.getSettings().database_paths = {path};
    ASSERT_TRUE(app.getSettings().autosave);
    app.saveSettings();
    ASSERT_TRUE(app.initInstance());
    frame = app.getMainWindow();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.isOpen() && idle(data) && frame->getModeView(); }, 20000));
    frame->resize(1000, 640);
    ASSERT_TRUE(activateFrame());

    // Work checked: its three notes are listed.
    previewtest::settle(data);
    tree().setFocus();
    tree().setCurrentItem(tree().getNodeByName(QStringLiteral("Work"))->getRawNode());
    QTest::keyClick(&tree(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().getRowCount() == 3; }, 10000));
    previewtest::settle(data);

    // In filter mode a drag does not start.
    startDrag(list().viewport(), onRow(0));
    EXPECT_EQ(fwktest::lastDrag(list()), nullptr);
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, onRow(0));

    // F8, all three selected with the mouse and dragged onto Home: filed there too, and saved.
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_F8);
    ASSERT_EQ(browser().getRightPane()->getTreeMode(), preview_mode::TREE_MODE_ASSIGN);
    previewtest::settle(data);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, onRow(0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::ShiftModifier, onRow(2));
    ASSERT_EQ(list().getSelectedItemIds().size(), 3u);
    startDrag(list().viewport(), onRow(1));
    EXPECT_EQ(fwktest::carryLastDrag(list(), *tree().viewport(), onNode(QStringLiteral("Home"))), Qt::CopyAction);
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, onRow(1));
    ASSERT_TRUE(saved());
    fwktest::grabWidget(*frame, QStringLiteral("assign-protect-close-dragged"));
    std::map<int, zrcommon::ZRBitMask> stored = storedCategories(path, std::wstring());
    ASSERT_EQ(stored.size(), 3u);
    for (int id : notes)
        EXPECT_EQ(stored[id], work | home) << "item " << id;

    // Alt+Enter, the Security tab, Change, the new password twice, OK: the file asks for it at once.
    ASSERT_TRUE(activateFrame());
    bool sheetShown = false;
    fwktest::whenModal<properties::PropertiesDlg>([&](properties::PropertiesDlg* sheet) {
        sheetShown = true;
        QTabBar* tabs = sheet->tabWidget()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        auto* security = dynamic_cast<properties::SecurityPage*>(sheet->getActivePage());
        if (security == nullptr) {
            sheet->reject();
            return;
        }
        fwktest::whenModal<properties::ChangePasswordDlg>([](properties::ChangePasswordDlg* dialog) {
            type(dialog->newPasswordEdit(), QString::fromStdWString(kPassword));
            type(dialog->repeatPasswordEdit(), QString::fromStdWString(kPassword));
            QTest::keyClick(dialog->repeatPasswordEdit(), Qt::Key_Return);
        });
        QTest::mouseClick(security->changeButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    });
    QTest::keyClick(&list(), Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(sheetShown);
    ASSERT_EQ(data.getPassword(), kPassword);
    ASSERT_TRUE(saved());
    EXPECT_TRUE(storedCategories(path, std::wstring()).empty()) << "the old, empty password no longer opens it";
    stored = storedCategories(path, kPassword);
    ASSERT_EQ(stored.size(), 3u);
    for (int id : notes)
        EXPECT_EQ(stored[id], work | home) << "item " << id;

    // Typed in the Find box: the list shows what matches. The frame's keys win over those the edit would take
    // for itself: Ctrl+E is Close (the line's end on an X11 desktop).
    ASSERT_TRUE(activateFrame());
    zrgui::ZREditCtrl* find = browser().getLeftPane()->getSearchPanel()->getSearchText();
    QTest::mouseClick(find, Qt::LeftButton);
    type(find, QStringLiteral("Budget"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().getRowCount() == 1; }, 10000));
    previewtest::settle(data);
    ASSERT_TRUE(activateFrame());
    // Alt+Backspace is the frame's Undo (which the item browser does not have), not the edit's own undo.
    QTest::keyClick(find, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(find->text(), QStringLiteral("Budget"));
    find->setCursorPosition(0);
    auto stay = fwktest::answerNextBox(QMessageBox::No);
    QTest::keyClick(find, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(stay->text, QStringLiteral("Do you want to close the database?"));
    EXPECT_EQ(find->cursorPosition(), 0) << "the edit did not take the key";
    // A key no accelerator has still edits: Ctrl+A selects the text.
    ASSERT_TRUE(activateFrame());
    QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(find->selectedText(), QStringLiteral("Budget"));
    auto close = fwktest::answerNextBox(QMessageBox::Yes);
    QTest::keyClick(find, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return close->shown && !data.isOpen() && idle(data); }, 20000));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Fernwick [no database]"));
    EXPECT_EQ(storedCategories(path, kPassword).size(), 3u);

    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(57665);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 20000));
}

} // namespace
