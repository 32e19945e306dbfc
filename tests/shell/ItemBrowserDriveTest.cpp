// The item browser in the real main window, on a generated database of a few hundred items, used as a
// user would: check boxes of the category tree, header clicks, typing a search, opening and saving an item,
// deleting and assigning items.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <set>

#include "dataengine/AppServices.h"
#include "dataengine/ProgramHelpers.h"
#include "dataview/DataDialog.h"
#include "platform/MessageWindow.h"
#include "platform/ProfileStore.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/EntityListDlg.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/DataFrameData.h"
#include "shell/MainFrame.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/OffscreenDrag.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRSortedListHeader.h"

using namespace preview_mode;
using namespace zrplatform;
using fwktest::answerNextBox;
using previewtest::PreviewTestDatabase;

namespace {

class ItemEvents : public MessageWindow {
public:
    LRESULT handleMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_APP_ITEM_CHANGED || message == WM_APP_ITEMS_CHANGED)
            ++itemNotices;
        if (message == WM_APP_FILTER_PROGRESS && lParam == 1)
            ++finishedRuns;
        return 1;
    }
    int itemNotices = 0;
    int finishedRuns = 0;
};

class ItemBrowserDriveTest : public ::testing::Test {
protected:
    ItemBrowserDriveTest() : db(240, 60), frameData(db.data)
    {
        dataengine::getSettings() = dataengine::AppSettings();
        frame = new MainFrame(frameData, std::make_unique<shelltest::FakeTray>(true), profile);
        // As in the program: the application handles Exit, last in the command chain.
        frame->setApplicationTarget(BrindleApp::instance());
        frame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
            return mode == 120 ? new ListTreeSplitter(db.data, host, parent) : nullptr;
        });
        EXPECT_TRUE(frame->create());
        frame->resize(1000, 640);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    ~ItemBrowserDriveTest() override
    {
        delete frame.data();
        dataengine::getSettings() = dataengine::AppSettings();
    }

    ListTreeSplitter& browser() { return *static_cast<ListTreeSplitter*>(frame->getModeView()); }
    UserDataList& list() { return *browser().getLeftPane()->getList(); }
    CatsTreeCtrl& tree() { return *browser().getRightPane()->getTree(); }
    CatsTreeNode* node(const QString& name) { return static_cast<CatsTreeNode*>(tree().getNodeByName(name)); }
    void waitForList(const std::function<void()>& action)
    {
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        action();
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(db.data);
    }
    // Offscreen, nothing gives the activation back when a dialog goes, as a window manager would; a loaded
    // machine may still be closing the dialog when asked once.
    bool activateFrame()
    {
        return QTest::qWaitFor([&] {
            frame->activateWindow();
            return frame->isActiveWindow();
        }, 10000);
    }
    // Space on a node, as the user checks its box.
    void toggle(const QString& name)
    {
        tree().setFocus();
        tree().setCurrentItem(node(name)->getRawNode());
        QTest::keyClick(&tree(), Qt::Key_Space);
    }
    std::vector<int> listedIds()
    {
        std::vector<int> ids;
        for (int row = 0; row < list().getRowCount(); ++row)
            ids.push_back(list().getItemId(row));
        return ids;
    }
    std::vector<dataengine::UserEntity> allItems()
    {
        std::vector<dataengine::UserEntity> items;
        ZRMutexLocker locker(db.data.getMutex());
        locker.lock();
        db.data.getSerializator().getUserDataSet().visitAfter(0, 1 << 30, [&](const zrdb::ZRSQLObject& object) {
            items.push_back(static_cast<const dataengine::UserEntity&>(object));
        });
        return items;
    }
    int statisticIssues()
    {
        std::list<dataengine::Category> expected;
        db.data.rebuildCategoryStatistics(expected, nullptr);
        return db.data.verifyCategoryStatistics(expected, nullptr, false);
    }

    PreviewTestDatabase db;
    previewtest::RecordingHost host;
    DataFrameData frameData;
    fwktest::TemporaryFolder folder;
    zrplatform::ProfileStore profile{folder.wide("profile")};
    QPointer<MainFrame> frame;
};

TEST_F(ItemBrowserDriveTest, AUserFiltersSortsSearchesEditsDeletesAndAssigns)
{
    ItemEvents events;
    db.data.addListener(events.handle(), dataengine::DATA_EVENT_ITEMS);
    frame->showPreviewMode();
    ASSERT_NE(frame->getModeView(), nullptr);
    {
        // The view was activated: the list's first run posts its end.
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(db.data);
    }
    EXPECT_EQ(list().getRowCount(), 0) << "no category checked, every item filed";

    // Check Clients: exactly the engine's matches, in the form's own columns.
    waitForList([&] { toggle("Clients"); });
    std::set<int> clients;
    for (const dataengine::UserEntity& item : allItems())
        if (item.cats_mask.intersects(db.mask(L"Clients")))
            clients.insert(item.id);
    const std::vector<int> listed = listedIds();
    EXPECT_EQ(std::set<int>(listed.begin(), listed.end()), clients);
    EXPECT_EQ(listed.size(), clients.size());
    EXPECT_EQ(list().getModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));

    // Two header clicks (the first sorts descending): the order of a reference sort of the names.
    for (int click = 0; click < 2; ++click)
        waitForList([&] {
            zrgui::ZRSortedListHeader* header = list().getHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 30, header->height() / 2));
        });
    std::vector<std::wstring> names;
    for (int id : listedIds())
        names.push_back(db.item(id).fields.at(0).value);
    std::vector<std::wstring> reference = names;
    std::sort(reference.begin(), reference.end());
    EXPECT_EQ(names, reference);
    ASSERT_GT(names.size(), 2u);

    // Typing a search: one rebuild, the matching rows.
    const int runsBefore = events.finishedRuns;
    waitForList([&] {
        QTest::keyClicks(browser().getLeftPane()->getSearchPanel()->getSearchText(), QStringLiteral("son 10"));
    });
    QTest::qWait(SearchPanel::SEARCH_DELAY_MS + 100);
    EXPECT_EQ(events.finishedRuns, runsBefore + 1);
    for (int id : listedIds())
        EXPECT_NE(db.item(id).fields.at(0).value.find(L"son 10"), std::wstring::npos);
    ASSERT_GE(list().getRowCount(), 2);

    // Open the first row, file it also under Home in item mode, save as the frame does, and close.
    const int opened = list().getItemId(0);
    const QRect firstRow = list().visualRect(list().getModel()->index(0, 0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser().getLeftPane()->isFormShown(); }, 10000));
    EXPECT_EQ(browser().getRightPane()->getTreeMode(), TREE_MODE_ITEM);
    EXPECT_TRUE(tree().getNodeCheckBox(node("Clients")));
    EXPECT_TRUE(node("Work")->getRawNode()->isExpanded()) << "the path to the item's category is open";
    fwktest::grabWidget(*frame, QStringLiteral("item-browser-form"));
    toggle("Home");
    EXPECT_EQ(sendMessage(frame->getModeView()->handle(), WM_APP_SAVE_VIEW, 0, 0), 1);
    EXPECT_EQ(db.item(opened).cats_mask, db.mask(L"Clients") | db.mask(L"Home"));
    frame->executeCommand(ListTreeSplitter::ID_EXIT);
    EXPECT_FALSE(browser().getLeftPane()->isFormShown()) << "saved: closing asks nothing";
    EXPECT_EQ(browser().getRightPane()->getTreeMode(), TREE_MODE_FILTER);
    previewtest::settle(db.data);

    // Select two rows, Delete, Yes: gone from the list and from the database; the statistics agree.
    list().clearSelection();
    list().selectRow(0, false);
    list().selectRow(1, false);
    const std::list<int> doomed = list().getSelectedItemIds();
    const int rowsBefore = list().getRowCount();
    int clientsBefore = 0;
    {
        ZRMutexLocker locker(db.data.getMutex());
        locker.lock();
        clientsBefore = db.data.getSerializator().getUserDataSet().countInCategories(db.mask(L"Clients"));
    }
    auto yes = answerNextBox(QMessageBox::Yes);
    waitForList([&] { frame->executeCommand(ListTreeSplitter::ID_DELETE); });
    EXPECT_EQ(yes->text, QStringLiteral("Do you want to delete 2 item(s)?"));
    EXPECT_EQ(list().getRowCount(), rowsBefore - 2);
    for (int id : doomed) {
        EXPECT_FALSE(db.exists(id));
        for (int listedId : listedIds())
            EXPECT_NE(listedId, id);
    }
    {
        ZRMutexLocker locker(db.data.getMutex());
        locker.lock();
        EXPECT_EQ(db.data.getSerializator().getUserDataSet().countInCategories(db.mask(L"Clients")),
                  clientsBefore - 2);
    }
    EXPECT_EQ(statisticIssues(), 0);

    // Assign mode: three rows dragged onto Notes are filed there, with one notification.
    frame->executeCommand(ListTreeSplitter::ID_ASSIGN);
    list().clearSelection();
    for (int row = 0; row < 3; ++row)
        list().selectRow(row, false);
    const std::list<int> dragged = list().getSelectedItemIds();
    const int noticesBefore = events.itemNotices;
    // Pressed on a selected row and moved: the drag carries the three; let go over Notes.
    const QPoint onRow = list().visualRect(list().getModel()->index(1, 0)).center();
    QTest::mousePress(list().viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseMove(list().viewport(), onRow + QPoint(1, 0));
    QTest::mouseMove(list().viewport(), onRow + QPoint(QApplication::startDragDistance() + 5, 0));
    // The list sorts the changed items again and then selects them again.
    waitForList([&] {
        const QPoint onNotes = tree().visualItemRect(node("Notes")->getRawNode()).center();
        ASSERT_EQ(fwktest::carryLastDrag(list(), *tree().viewport(), onNotes), Qt::CopyAction);
        QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, onRow);
    });
    for (int id : dragged)
        EXPECT_TRUE(db.item(id).cats_mask.intersects(db.mask(L"Notes")));
    EXPECT_EQ(events.itemNotices, noticesBefore + 1);
    EXPECT_EQ(statisticIssues(), 0);

    browser().updateCommandUI();
    QApplication::processEvents();
    EXPECT_TRUE(tree().getNodeCheckBox(node("Notes"))) << "the selected items' categories";
    frame->updateCommandStates();
    EXPECT_TRUE(frame->commandState(shellcmd::ID_APP_EXIT).enabled) << "Exit is always there";
    const QImage shot = fwktest::grabWidget(*frame, QStringLiteral("item-browser"));
    EXPECT_FALSE(shot.isNull());

    // Filter mode again; Work deleted from the tree's menu with Clients and Suppliers, the question about their
    // items answered Yes: no item keeps those categories, and the statistics still agree.
    waitForList([&] { frame->executeCommand(ListTreeSplitter::ID_FILTER); });
    const zrcommon::ZRBitMask work = db.mask(L"Work") | db.mask(L"Clients") | db.mask(L"Suppliers");
    const auto question = answerNextBox(QMessageBox::Yes);
    const auto chosen = fwktest::chooseInNextPopupMenu(QStringLiteral("Delete category"));
    const QPoint onWork = tree().visualItemRect(node("Work")->getRawNode()).center();
    QTest::mousePress(tree().viewport(), Qt::RightButton, {}, onWork);
    QTest::mouseRelease(tree().viewport(), Qt::RightButton, {}, onWork);
    EXPECT_TRUE(*chosen);
    EXPECT_TRUE(question->shown);
    previewtest::settle(db.data);
    EXPECT_EQ(node("Work"), nullptr);
    EXPECT_EQ(node("Clients"), nullptr);
    for (const dataengine::UserEntity& item : allItems())
        EXPECT_FALSE(item.cats_mask.intersects(work)) << item.id;
    EXPECT_EQ(statisticIssues(), 0);
    db.data.removeListener(events.handle());
}

// The preview mode's keys, pressed as a user would in the real main window, reach their commands: in the
// list, in the search text (Escape), and typed in the category tree (handed on to the list).
TEST_F(ItemBrowserDriveTest, PreviewKeysRunTheirCommands)
{
    frame->showPreviewMode();
    ASSERT_NE(frame->getModeView(), nullptr);
    {
        QSignalSpy filled(&list(), &UserDataList::listFilled);
        ASSERT_TRUE(filled.wait(5000));
        previewtest::settle(db.data);
    }
    ASSERT_TRUE(activateFrame());
    const auto checkedNodes = [&] {
        QStringList names;
        for (const char* name : {"Work", "Clients", "Suppliers", "Home", "Notes"})
            if (tree().getNodeCheckBox(node(QString::fromLatin1(name))))
                names << name;
        return names;
    };
    const auto press = [&](QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        widget.setFocus();
        QTest::keyClick(&widget, key, modifiers);
    };

    // F9 checks every category, F10 none; both from the list and typed in the tree.
    waitForList([&] { press(list(), Qt::Key_F9); });
    EXPECT_EQ(checkedNodes().size(), 5);
    EXPECT_EQ(list().getRowCount(), 300);
    waitForList([&] { press(tree(), Qt::Key_F10); });
    EXPECT_TRUE(checkedNodes().isEmpty());
    EXPECT_EQ(list().getRowCount(), 0);
    waitForList([&] { press(tree(), Qt::Key_F9); });
    EXPECT_EQ(list().getRowCount(), 300);

    // F8 assign mode, F7 filter mode again (which refreshes the list).
    press(list(), Qt::Key_F8);
    EXPECT_EQ(browser().getRightPane()->getTreeMode(), TREE_MODE_ASSIGN);
    waitForList([&] { press(tree(), Qt::Key_F7); });
    EXPECT_EQ(browser().getRightPane()->getTreeMode(), TREE_MODE_FILTER);

    // Escape in the search text resets the search.
    SearchPanel& panel = *browser().getLeftPane()->getSearchPanel();
    panel.getSearchText()->setFocus();
    QTest::keyClicks(panel.getSearchText(), QStringLiteral("zz"));
    press(*panel.getSearchText(), Qt::Key_Escape);
    EXPECT_TRUE(panel.getSearchText()->text().isEmpty());
    previewtest::settle(db.data);

    // Delete asks with the number of selected rows; No deletes nothing.
    list().clearSelection();
    list().selectRow(0, false);
    list().selectRow(1, false);
    const std::list<int> selected = list().getSelectedItemIds();
    auto no = answerNextBox(QMessageBox::No);
    press(list(), Qt::Key_Delete);
    EXPECT_EQ(no->text, QStringLiteral("Do you want to delete 2 item(s)?"));
    for (int id : selected)
        EXPECT_TRUE(db.exists(id));
    ASSERT_TRUE(activateFrame());

    // Enter opens the one selected item; Escape closes it again.
    list().clearSelection();
    list().selectRow(0, false);
    press(list(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser().getLeftPane()->isFormShown(); }, 10000));
    EXPECT_EQ(browser().getRightPane()->getTreeMode(), TREE_MODE_ITEM);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(browser().getLeftPane()->isFormShown());
    previewtest::settle(db.data);

    // Ctrl+N: with two forms the chooser comes up.
    auto chooser = fwktest::whenModal<EntityListDlg>([](EntityListDlg* dialog) { dialog->reject(); });
    press(list(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(*chooser);
    EXPECT_FALSE(browser().getLeftPane()->isFormShown());
    ASSERT_TRUE(activateFrame());

    // Ctrl+Up and Ctrl+Down in the tree move the selected category.
    const auto topNames = [&] {
        QStringList names;
        for (int i = 0; i < tree().topLevelItemCount(); ++i)
            names << tree().topLevelItem(i)->text(0);
        return names;
    };
    ASSERT_EQ(topNames(), (QStringList{"Work", "Home", "Notes"}));
    tree().setCurrentItem(node("Home")->getRawNode());
    press(tree(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(topNames(), (QStringList{"Home", "Work", "Notes"}));
    press(tree(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(topNames(), (QStringList{"Work", "Home", "Notes"}));
}

} // namespace
