/*
 * Drives the category tree in its split view beside the item list, on a test database that is new
 * for each test. Some tests act as a user does, with mouse, keyboard and context menus, and others
 * change the data engine directly; they then compare the tree's nodes, boxes and colours with what
 * is stored. Tests that need rows in the list first show the window and wait until it is filled.
 * Notifications are counted by a listening window, which must be taken off the engine's list
 * before it is destroyed.
 */
#include "preview_mode/CatPropsDlg.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"
#include "preview_mode/UserItemsDropTarget.h"
#include "preview_mode/UserItemsMimeData.h"

#include "dataengine/AppServices.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/ControlsFit.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/WhenModal.h"
#include "zrgui/CellData.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace preview_mode;
using namespace zrplatform;
using previewtest::PreviewTestDatabase;

// Counts what the data engine tells a window.
class RecordingWindow : public MessageWindow {
public:
    LRESULT handleMessage(UINT message, WPARAM, LPARAM) override
    {
        // A message that never came reads as 0, because the map creates the missing entry.
        ++counts[message];
        return 1;
    }
    std::map<UINT, int> counts;
};

class CategoryTreeTest : public fwktest::GuiTest {
protected:
    CategoryTreeTest() : db(0, 0)
    {
        previewtest::installDispatcher();
        // The settings are shared by the whole process and one test changes them, so a copy is
        // kept and put back in the destructor.
        savedSettings = dataengine::getSettings();
        // These categories form the search criteria, so their boxes are the checked ones in filter
        // mode. Work, the parent of Clients and Suppliers, is left out on purpose: its own items
        // are not listed.
        db.filterBy({L"Clients", L"Suppliers", L"Home", L"Notes"});
        splitter = std::make_unique<ListTreeSplitter>(db.data, host);
        splitter->resize(800, 500);
        tree = splitter->getRightPane()->getTree();
    }
    ~CategoryTreeTest() override
    {
        // The view goes before the settings are put back, so it never sees them change.
        splitter.reset();
        dataengine::getSettings() = savedSettings;
    }
    // Gives null when no node has that name, which some tests use to prove that a node is gone.
    CatsTreeNode* node(const QString& name) { return static_cast<CatsTreeNode*>(tree->getNodeByName(name)); }
    // A null parent stands for the top level.
    QStringList names(zrgui::ZRTreeNode* parent)
    {
        QStringList list;
        for (zrgui::ZRTreeNode* child : tree->getChildren(parent))
            list.append(child->getName());
        return list;
    }
    // Turns a menu into comparable texts: a separator becomes "-" and a disabled entry gets "
    // (off)" at its end.
    static QStringList menuTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-")
                                               : action->text() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    }
    // A right click on the node, then the menu entry with that text, as a user chooses it.
    void chooseFromMenu(const QString& nodeName, const QString& entry)
    {
        const QPoint point = tree->visualItemRect(node(nodeName)->getRawNode()).center();
        // Set up before the click, because the click itself opens the menu. Whether the entry was
        // chosen is read only after the release.
        const auto chosen = fwktest::chooseInNextPopupMenu(entry);
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, point);
        EXPECT_TRUE(*chosen) << entry.toStdString();
    }
    void showAndList()
    {
        splitter->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splitter.get()));
        previewtest::settle(db.data);
        // The spy is connected before the refresh is asked for, so that the signal cannot slip by
        // unnoticed.
        QSignalSpy filled(splitter->getLeftPane()->getList(), &UserDataList::listFilled);
        splitter->getLeftPane()->refreshList(0);
        ASSERT_TRUE(filled.wait(5000));
    }

    // The database and the host are declared before the splitter that uses them, so they outlive
    // it.
    PreviewTestDatabase db;
    previewtest::RecordingHost host;
    dataengine::AppSettings savedSettings;
    std::unique_ptr<ListTreeSplitter> splitter;
    // Belongs to the splitter and is valid only as long as the splitter lives.
    CatsTreeCtrl* tree;
};

// Numbers are counted over the whole tree and not per parent. With Category1 in use, the entry
// chosen on empty space makes Category2 at the top level, and the one chosen on Work makes
// Category3 below it, though Work has no numbered child yet.
TEST_F(CategoryTreeTest, NewCategoriesAreNumberedPastTheNamesInUse)
{
    EXPECT_EQ(names(nullptr), (QStringList{"Work", "Home", "Notes"}));
    db.data.addRootCategory(L"Category1");
    showAndList();
    // Five pixels above the lower edge, where no row reaches as long as the tree is short.
    const QPoint belowTheNodes(10, tree->viewport()->height() - 5);
    const auto onEmptySpace = fwktest::chooseInNextPopupMenu(QStringLiteral("Add new category"));
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, belowTheNodes);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, belowTheNodes);
    EXPECT_TRUE(*onEmptySpace);
    chooseFromMenu("Work", "Add new category");
    EXPECT_EQ(names(nullptr), (QStringList{"Work", "Home", "Notes", "Category1", "Category2"}));
    EXPECT_EQ(names(node("Work")), (QStringList{"Clients", "Suppliers", "Category3"}));
    EXPECT_EQ(tree->getSelectedNode(), node("Category3")) << "the new node is selected";
}

// The menus are built without being shown, so the list is empty and has no selection. A null node
// stands for a click on empty space.
TEST_F(CategoryTreeTest, MenusPerMode)
{
    EXPECT_EQ(menuTexts(tree->buildContextMenu(nullptr)),
              (QStringList{"Expand all", "Collapse all", "-", "All categories", "No categories", "-",
                           "Add new category"}));
    EXPECT_EQ(menuTexts(tree->buildContextMenu(node("Home"))),
              (QStringList{"Expand all", "Collapse all", "-", "All categories", "No categories", "-",
                           "Add new category", "Delete category", "Rename category", "-", "Move up", "Move down",
                           "-", "Open all links", "Write e-mail to all", "-", "Properties"}));
    // In assign mode the entries for moving a category are missing, and with no item selected the
    // entries that set every box are disabled. Deleting is disabled as well, while renaming stays
    // possible.
    tree->setMode(TREE_MODE_ASSIGN);
    EXPECT_EQ(menuTexts(tree->buildContextMenu(nullptr)),
              (QStringList{"Expand all", "Collapse all", "-", "Add new category"}));
    EXPECT_EQ(menuTexts(tree->buildContextMenu(node("Home"))),
              (QStringList{"Expand all", "Collapse all", "-", "All categories (off)", "No categories (off)", "-",
                           "Add new category", "Delete category (off)", "Rename category", "-", "Open all links",
                           "Write e-mail to all", "-", "Properties"}));
}

TEST_F(CategoryTreeTest, SetModeColoursAndRememberedExpansion)
{
    dataengine::AppSettings& settings = dataengine::getSettings();
    // The plain background of the application, expected in every mode when colours are switched
    // off.
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor filter(settings.filter_mode_color.red, settings.filter_mode_color.green, settings.filter_mode_color.blue);
    const QColor assign(settings.assign_mode_color.red, settings.assign_mode_color.green, settings.assign_mode_color.blue);
    struct Case {
        bool colours;
        int mode;
        QColor background;
        bool keepsExpansion;
    };
    // Item mode shares the colour of assign mode but is the only one that keeps the expansion. The
    // second half repeats the three modes without colours, which shows that the expansion flag
    // depends on the mode alone.
    for (const Case& c : {Case{true, TREE_MODE_FILTER, filter, false}, Case{true, TREE_MODE_ASSIGN, assign, false},
                          Case{true, TREE_MODE_ITEM, assign, true}, Case{false, TREE_MODE_FILTER, window, false},
                          Case{false, TREE_MODE_ASSIGN, window, false}, Case{false, TREE_MODE_ITEM, window, true}}) {
        // Set before the mode is changed, since the background is expected to be right straight
        // after setMode().
        settings.use_colors_for_cats_tree = c.colours;
        tree->setMode(c.mode);
        EXPECT_EQ(tree->viewport()->palette().color(QPalette::Base), c.background) << c.mode << " " << c.colours;
        EXPECT_EQ((tree->getState() & zrgui::ZRTreeCtrl::STATE_KEEP_EXPANSION) != 0, c.keepsExpansion)
            << c.mode << " " << c.colours;
    }
}

// The changes go straight to the data engine and the tree is compared at once, without running the
// event loop in between. Each step builds on the tree that the previous one left.
TEST_F(CategoryTreeTest, TheTreeFollowsTheFourKindsOfCategoryChange)
{
    db.data.addCategory(L"Partners", db.category(L"Work")); // added
    EXPECT_EQ(names(node("Work")), (QStringList{"Clients", "Suppliers", "Partners"}));
    // This is a copy; neither the store nor the tree changes until updateCategory().
    dataengine::Category renamed = db.category(L"Home");
    renamed.setName(L"House");
    db.data.updateCategory(renamed); // changed
    EXPECT_EQ(names(nullptr), (QStringList{"Work", "House", "Notes"}));
    db.data.moveCategory(db.category(L"Clients"), db.category(L"House")); // moved under a node
    EXPECT_EQ(names(node("House")), (QStringList{"Clients"}));
    EXPECT_EQ(names(node("Work")), (QStringList{"Suppliers", "Partners"}));
    // The empty category as the target means the top level, where the moved node is placed last.
    db.data.moveCategory(db.category(L"Suppliers"), dataengine::Category::getEmpty()); // moved to the top
    EXPECT_EQ(names(nullptr), (QStringList{"Work", "House", "Notes", "Suppliers"}));
    EXPECT_EQ(tree->getSelectedNode(), node("Suppliers"));
    db.data.removeCategory(db.category(L"House")); // removed with its subtree
    EXPECT_EQ(names(nullptr), (QStringList{"Work", "Notes", "Suppliers"}));
    // Clients was moved under House above, so it goes when House is removed.
    EXPECT_EQ(node("Clients"), nullptr);
}

TEST_F(CategoryTreeTest, DeletingACategoryFromTheMenuTakesItsSubtreeOutOfTheViewAtOnce)
{
    // Ann is filed under a child of Work and Bob outside of it, so the question must count one
    // item.
    const int client = db.addContact(L"Ann", L"ann@example.org", 1, L"Clients");
    const int home = db.addContact(L"Bob", L"bob@example.org", 2, L"Home");
    showAndList();
    // Watches the model itself, to tell a single removal of the subtree from one removal per node.
    QSignalSpy removals(tree->model(), &QAbstractItemModel::rowsRemoved);
    // Prepared in advance, because the box opens and waits while the menu entry is still being
    // carried out.
    const auto question = fwktest::answerNextBox(QMessageBox::Yes);
    chooseFromMenu("Work", "Delete category");
    EXPECT_EQ(question->text, QStringLiteral("1 item(s) belong to one or more categories that are about to be "
                                             "removed.\nThose items will be first removed from the categories. "
                                             "Continue?"));
    EXPECT_EQ(names(nullptr), (QStringList{"Home", "Notes"}));
    EXPECT_EQ(removals.count(), 1) << "Work with Clients and Suppliers, in one removal";
    // Deleting a category takes it out of the item's mask but keeps the item.
    EXPECT_TRUE(db.item(client).cats_mask.none());
    EXPECT_EQ(db.item(home).cats_mask, db.mask(L"Home"));
}

// "All categories" checks every box, painted so, and lists the items of every category; "No categories" clears
// every box and the criteria's categories.
TEST_F(CategoryTreeTest, AllAndNoCategoriesFromTheMenuSetEveryBoxAndTheCriteria)
{
    db.addContact(L"Ann", L"ann@example.org", 1, L"Clients");
    db.addContact(L"Wes", L"wes@example.org", 2, L"Work");
    showAndList();
    UserDataList& list = *splitter->getLeftPane()->getList();
    ASSERT_EQ(list.getModel()->rowCount(), 1) << "Work itself is not among the criteria";
    // Lists the nodes whose box has the given state. An empty list for false therefore means that
    // every box is checked, and an empty list for true that none is.
    const auto boxes = [this](bool checked) {
        QStringList names;
        for (zrgui::ZRTreeNode* each : tree->getAllNodes())
            if (tree->getNodeCheckBox(each) == checked)
                names.append(each->getName());
        return names;
    };

    // Connected before the menu is used, because the criteria change at once and the list is
    // filled again later.
    QSignalSpy filled(&list, &UserDataList::listFilled);
    chooseFromMenu("Home", "All categories");
    EXPECT_EQ(boxes(false), QStringList());
    EXPECT_EQ(db.data.getSearchData().cats_mask, db.mask(L"Work") | db.mask(L"Home") | db.mask(L"Notes") |
                                                     db.mask(L"Clients") | db.mask(L"Suppliers"));
    ASSERT_TRUE(filled.wait(5000));
    // Wes, who is filed under Work itself, now joins Ann.
    EXPECT_EQ(list.getModel()->rowCount(), 2);
    fwktest::saveGrab(splitter->grab().toImage(), QStringLiteral("category-tree-all-checked"));
    // The place and the picture of the checked box are kept, so that the same spot can be compared
    // after the clearing.
    const QRect workBox = tree->visualItemRect(node("Work")->getRawNode());
    const QImage checkedWork = tree->viewport()->grab(workBox).toImage();

    chooseFromMenu("Home", "No categories");
    EXPECT_EQ(boxes(true), QStringList());
    EXPECT_TRUE(db.data.getSearchData().cats_mask.none());
    // The stored state alone would not show a box that was cleared but not painted again.
    EXPECT_NE(tree->viewport()->grab(workBox).toImage(), checkedWork) << "the box is painted cleared";
}

TEST_F(CategoryTreeTest, OpeningAndClosingAnItemRestoresTheExpansionWithoutStoringIt)
{
    RecordingWindow categories;
    // Only category events are asked for, so the count rises only when a category is stored or
    // changed.
    db.data.addListener(categories.handle(), dataengine::DATA_EVENT_CATEGORIES);
    splitter->show();
    tree->collapseItem(node("Work")->getRawNode()); // the user's own collapse is stored
    ASSERT_FALSE(db.category(L"Work").isExpanded());
    // Taken after the user's own collapse, which is stored; whatever follows must leave the count
    // as it is.
    const int storedBefore = categories.counts[WM_APP_CATEGORY_CHANGED];

    dataengine::Entity item(L"Contact");
    // Home is checked by the filter but does not belong to the item, so its box shows which of the
    // two marks the tree displays.
    item.cats_mask = db.mask(L"Clients");
    ItemTypesView* pane = splitter->getRightPane();
    // The item form counts as shown for this test's purposes only through the mode the pane keeps.
    pane->showItem(item);
    EXPECT_EQ(pane->getTreeMode(), TREE_MODE_ITEM);
    EXPECT_TRUE(tree->getNodeCheckBox(node("Clients")));
    EXPECT_FALSE(tree->getNodeCheckBox(node("Home")));
    tree->expandItem(node("Notes")->getRawNode()); // expanding in item mode is not stored
    pane->restoreTreeMode();
    EXPECT_EQ(pane->getTreeMode(), TREE_MODE_FILTER);
    // Work was collapsed before the item was opened. Leaving item mode must bring that state back,
    // although the item lies in Clients below Work.
    EXPECT_FALSE(node("Work")->getRawNode()->isExpanded()) << "the expansion the tree had before";
    EXPECT_EQ(categories.counts[WM_APP_CATEGORY_CHANGED], storedBefore) << "no category was stored";
    EXPECT_TRUE(tree->getNodeCheckBox(node("Home"))) << "filter marks again";
    // The listening window is a local variable, so it leaves the engine's list before it is
    // destroyed.
    db.data.removeListener(categories.handle());
}

// Builds the paths Work, Clients, Top clients and Notes, Old notes. The item lies in Top clients,
// Clients and Home, so Work must open only because it is on the way to the others.
TEST_F(CategoryTreeTest, AnOpenedItemOpensThePathToEachOfItsCategories)
{
    db.data.addCategory(L"Top clients", db.category(L"Clients"));
    db.data.addCategory(L"Old notes", db.category(L"Notes"));
    dataengine::UserEntity filed = db.item(db.addContact(L"Ann", L"ann@example.org", 1, L"Clients"));
    filed.cats_mask = db.mask(L"Top clients") | db.mask(L"Clients") | db.mask(L"Home");
    db.data.saveUserItem(filed, nullptr);
    showAndList();
    UserDataList& list = *splitter->getLeftPane()->getList();
    ASSERT_EQ(list.getModel()->rowCount(), 1);
    // Starts with everything closed, so a node that is open later was opened by the item.
    tree->collapseAll(true);

    const QPoint row = list.visualRect(list.getModel()->index(0, 0)).center();
    // A plain click comes before the double click, as with a real mouse.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    // The form appears some time after the double click, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->getLeftPane()->isFormShown(); }, 10000));
    for (const char* open : {"Work", "Clients", "Top clients", "Home"})
        EXPECT_TRUE(node(open)->getRawNode()->isExpanded()) << open;
    // Suppliers stays closed although its parent Work is opened, and nothing under Notes belongs
    // to the item.
    for (const char* closed : {"Suppliers", "Notes", "Old notes"})
        EXPECT_FALSE(node(closed)->getRawNode()->isExpanded()) << closed;
}

TEST_F(CategoryTreeTest, AssignOverItemsWithMixedCategoriesInOneNotification)
{
    const int a = db.addContact(L"A", L"", 1, L"Clients");
    const int b = db.addContact(L"B", L"", 2, L"Home");
    const int c = db.addContact(L"C", L"", 3, L"Clients");
    showAndList();
    // Listens only from here on, so that adding the three contacts is not counted.
    RecordingWindow items;
    db.data.addListener(items.handle(), dataengine::DATA_EVENT_ITEMS);
    splitter->executeCommand(ListTreeSplitter::ID_ASSIGN);
    UserDataList* list = splitter->getLeftPane()->getList();
    list->selectAll();
    // Passes the new selection on to the tree, which is enabled in assign mode only while items
    // are selected.
    splitter->updateCommandUI();
    ASSERT_TRUE(tree->isEnabled());
    QApplication::processEvents();
    // One selected item in a category is enough to check its box: A and C bring Clients, and B
    // brings Home.
    EXPECT_TRUE(tree->getNodeCheckBox(node("Clients"))) << "the union of the selected items' categories";
    EXPECT_TRUE(tree->getNodeCheckBox(node("Home")));
    EXPECT_FALSE(tree->getNodeCheckBox(node("Notes")));

    // Unchecking Clients by hand removes it from A and C only.
    tree->setFocus();
    // The space key toggles the box of the current node, so the node has to be made current and
    // the tree needs the focus.
    tree->setCurrentItem(node("Clients")->getRawNode());
    QTest::keyClick(tree, Qt::Key_Space);
    QApplication::processEvents();
    // Clients was the only category of A and C, so their masks become empty, while B, which was
    // selected too, keeps Home.
    EXPECT_EQ(db.item(a).cats_mask, zrcommon::ZRBitMask());
    EXPECT_EQ(db.item(c).cats_mask, zrcommon::ZRBitMask());
    EXPECT_EQ(db.item(b).cats_mask, db.mask(L"Home"));
    // The two kinds of message are added up because either may announce the change; what matters
    // is that the items are reported together and not one by one.
    EXPECT_EQ(items.counts[WM_APP_ITEMS_CHANGED] + items.counts[WM_APP_ITEM_CHANGED], 1);
    db.data.removeListener(items.handle());

    list->clearSelection();
    // With nothing selected there is nothing to assign to, so the tree is disabled and its marks
    // are cleared.
    splitter->updateCommandUI();
    EXPECT_FALSE(tree->isEnabled()) << "assign mode without a selection";
    EXPECT_TRUE(tree->getCheckedMask().none());
}

TEST_F(CategoryTreeTest, DroppedItemsAreFiledOnlyFromOurOwnList)
{
    const int a = db.addContact(L"A", L"", 1, L"Clients");
    const int b = db.addContact(L"B", L"", 2, L"Home");
    showAndList();
    RecordingWindow items;
    db.data.addListener(items.handle(), dataengine::DATA_EVENT_ITEMS);
    // Another program offers the same format with the same bytes.
    QMimeData foreign;
    // The bytes are the same as in our own data, so a refusal shows that the target goes by where
    // the data comes from and not by its format. The id 999 belongs to no item and must not
    // disturb the other two.
    foreign.setData(QString::fromLatin1(UserDataList::ITEMS_FORMAT), UserDataList::makeItemsPayload({a, b, 999}));
    UserItemsMimeData mime({a, b, 999});
    const QPoint onNotes = tree->visualItemRect(node("Notes")->getRawNode()).center();
    UserItemsDropTarget target(*tree);
    EXPECT_FALSE(target.drop(&foreign, onNotes)) << "not our item list";
    // Our own data, but dropped below the last row, where there is no category to file under.
    EXPECT_FALSE(target.drop(&mime, QPoint(5, tree->viewport()->height() - 3))) << "no node under the point";
    // Neither refused drop may have stored anything.
    EXPECT_EQ(items.counts[WM_APP_ITEMS_CHANGED], 0);

    EXPECT_TRUE(target.drop(&mime, onNotes));
    QApplication::processEvents();
    // The drop adds Notes to the categories that an item already has and does not replace them.
    EXPECT_EQ(db.item(a).cats_mask, db.mask(L"Clients") | db.mask(L"Notes"));
    EXPECT_EQ(db.item(b).cats_mask, db.mask(L"Home") | db.mask(L"Notes"));
    // Two items are filed with one message.
    EXPECT_EQ(items.counts[WM_APP_ITEMS_CHANGED], 1);
    db.data.removeListener(items.handle());
}

TEST_F(CategoryTreeTest, PropertiesShowTheirTitleAndRenameTheCategory)
{
    showAndList();
    // Starts as false, so the check below also fails if the dialog never opens.
    bool fits = false;
    QStringList clipped;
    // Runs while the dialog is open, during the menu call below, which returns only when the
    // dialog has closed. The results are therefore kept in local variables and checked afterwards.
    auto answered = fwktest::whenModal<CatPropsDlg>([&](CatPropsDlg* dialog) {
        fits = fwktest::titleFits(*dialog);
        clipped = fwktest::clippedControls(*dialog);
        fwktest::grabWidget(*dialog, QStringLiteral("category-properties"));
        EXPECT_EQ(dialog->getNameEdit()->text(), QStringLiteral("Home"));
        // Selecting the old name first makes the typed text replace it.
        dialog->getNameEdit()->selectAll();
        QTest::keyClicks(dialog->getNameEdit(), QStringLiteral("House"));
        // Return accepts the dialog, which renames the category and lets the menu call return.
        QTest::keyClick(dialog->getNameEdit(), Qt::Key_Return);
    });
    chooseFromMenu(QStringLiteral("Home"), QStringLiteral("Properties"));
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(fits) << "the title bar shows \"Category properties\" whole";
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("; ").toStdString();
    EXPECT_NE(node(QStringLiteral("House")), nullptr);
}

// Its row shows a huge name cut to a line; "Rename category" still edits the whole name and stores it whole.
TEST_F(CategoryTreeTest, RenameInPlaceEditsTheWholeNameOfAHugeCategory)
{
    const QString name = QString::fromStdWString(fwktest::repeatedText(L"a long category name ", 20000));
    db.data.addRootCategory(name.toStdWString());
    showAndList();
    // Nodes are found by their whole name, even though the row shows only its beginning.
    ASSERT_NE(node(name), nullptr);
    // What the row may show: the first MAX_CELL_CHARACTERS characters of the name.
    const QString shown = name.left(static_cast<qsizetype>(zrgui::MAX_CELL_CHARACTERS));
    // Compared as wholes: a failure names the lengths, not every character.
    EXPECT_TRUE(node(name)->getRawNode()->text(0) == shown) << node(name)->getRawNode()->text(0).size();

    chooseFromMenu(name, QStringLiteral("Rename category"));
    ASSERT_TRUE(tree->isEditingLabel());
    QLineEdit* editor = tree->getLabelEditor();
    EXPECT_TRUE(editor->text() == name) << editor->text().size() << " characters in the edit";
    // The new character goes behind the last one of the whole name. Had the editor started from
    // the cut text, the stored name would be short and the lookup below would fail.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("!"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit may close only after the key event has been handled, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->isEditingLabel(); }));
    // Lets the data engine finish before the stored name is read.
    previewtest::settle(db.data);
    EXPECT_TRUE(db.category(name.toStdWString() + L"!").isValid()) << "the whole name, renamed, is stored";
    CatsTreeNode* renamed = node(name + QLatin1Char('!'));
    ASSERT_NE(renamed, nullptr);
    // The added character lies beyond the cut, so the row looks the same as before the renaming.
    EXPECT_TRUE(renamed->getRawNode()->text(0) == shown) << renamed->getRawNode()->text(0).size();
}

} // namespace
