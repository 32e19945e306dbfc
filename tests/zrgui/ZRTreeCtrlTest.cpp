/*
 * Checks a tree control that owns its nodes: adding and deleting, remembered expansion, dragging,
 * check marks, menus and label editing. The nodes get their children by name from a global map, so
 * a test shapes the tree by changing the map before it adds nodes. A global count of live nodes
 * shows leaks and early deletes, and the fixture expects it to be 0 once the tree is gone. Drops
 * go through a derived tree that changes the map first, because the subtree is then rebuilt from
 * it.
 */
#include "zrgui/ZRTreeCtrl.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRTreeNode.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/RepeatedText.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zrgui;

// Children by name: what createChildren gives. Counts live nodes.
std::map<QString, QStringList> g_Children;
// Shared by the tests of this file, so a node leaked in one would also upset the counts of the
// next.
int g_LiveNodes = 0;

// A node whose name is its key into g_Children; it counts its own lifetime and the calls to
// setCheck.
class CountedNode : public ZRTreeNode {
public:
    CountedNode(const QString& name, ZRTreeNode* parent) : ZRTreeNode(parent), m_sName(name) { ++g_LiveNodes; }
    ~CountedNode() override { --g_LiveNodes; }

    const QString& getName() const override { return m_sName; }
    std::list<ZRTreeNode*> createChildren() override
    {
        std::list<ZRTreeNode*> children;
        // A name without an entry, such as A2, gets an empty one here and so has no children.
        // Adding entries to a std::map leaves references to the others valid.
        for (const QString& child : g_Children[m_sName])
            children.push_back(new CountedNode(child, this));
        return children;
    }
    // The clone has no parent and no children yet. It keeps the name, so createChildren can later
    // give it the same subtree.
    ZRTreeNode* clone() const override { return new CountedNode(m_sName, nullptr); }
    void setCheck(bool checked) override
    {
        ++checkCalls;
        ZRTreeNode::setCheck(checked);
    }
    int checkCalls = 0;

private:
    QString m_sName;
};

// As a derived tree does, a drop onto a node first files the dragged one under it in the data.
class FilingTree : public ZRTreeCtrl {
public:
    FilingTree() : ZRTreeCtrl(136, 137) {}
    void onNodeDrop(ZRTreeNode* dragged, ZRTreeNode* target) override
    {
        // A drop without a target leaves the map as it is, so A1 moved to the top is still filed
        // under A.
        if (target != nullptr) {
            // The name leaves every list before it is added to one, so a node is never filed under
            // two parents. Dropping A1 on B turns A: A1, A2 and B: none into A: A2 and B: A1.
            for (auto& [parent, children] : g_Children)
                children.removeAll(dragged->getName());
            g_Children[target->getName()].append(dragged->getName());
        }
        // The base handler comes last: the map must already show the new place when children are
        // created from it, and the dragged node's name has been read by then.
        ZRTreeCtrl::onNodeDrop(dragged, target);
    }
};

class ZRTreeCtrlTest : public fwktest::GuiTest {
protected:
    ZRTreeCtrlTest()
    {
        // Each test starts from this map again, since drops and some tests change it. Adding A
        // makes four nodes: A, A1, A11 and A2.
        g_Children = {{"A", {"A1", "A2"}}, {"A1", {"A11"}}, {"B", {}}};
        tree = std::make_unique<FilingTree>();
        tree->setCheckBoxes(true);
        tree->init();
        tree->resize(240, 300);
    }
    ~ZRTreeCtrlTest() override
    {
        // The member would be destroyed only after this body, so the tree is deleted by hand
        // before the count is read. Trees and nodes local to a test body are gone by now.
        tree.reset();
        EXPECT_EQ(g_LiveNodes, 0) << "the tree deletes every node it owns";
    }
    ZRTreeNode* node(const char* name) { return tree->getNodeByName(QString::fromLatin1(name)); }
    // The point is in viewport coordinates, which the mouse events below need as well.
    QPoint centre(const char* name) { return tree->visualItemRect(node(name)->getRawNode()).center(); }
    void showTree()
    {
        tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
    }
    // A press, moves in steps and a release, as the hand does.
    void drag(QPoint from, const std::vector<QPoint>& via, QPoint to)
    {
        QWidget* viewport = tree->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        auto move = [&](QPoint at) {
            // A move changes no button, hence NoButton, but the left button must be reported as
            // held for the move to count as part of a drag.
            QMouseEvent event(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        for (QPoint point : via)
            move(point);
        move(to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
    // The nodes A and B shown; a point of the tree below every item.
    QPoint showAAndB()
    {
        tree->addNode(new CountedNode("A", nullptr), nullptr, true);
        tree->addNode(new CountedNode("B", nullptr), nullptr, true);
        showTree();
        // Near the bottom of the viewport, well below the five rows; the check makes sure that no
        // item lies there.
        const QPoint empty(20, tree->viewport()->height() - 10);
        EXPECT_EQ(tree->itemAt(empty), nullptr);
        return empty;
    }
    static QStringList names(const std::list<ZRTreeNode*>& nodes)
    {
        QStringList list;
        for (ZRTreeNode* n : nodes)
            list.append(n->getName());
        return list;
    }

    std::unique_ptr<ZRTreeCtrl> tree;
};

TEST_F(ZRTreeCtrlTest, AddNodeAddsTheChildrenAndOpensARememberedNode)
{
    tree->addNode(new CountedNode("A", nullptr), nullptr, true);
    tree->addNode(new CountedNode("B", nullptr), nullptr, true);
    EXPECT_EQ(g_LiveNodes, 5);
    // Nodes are listed depth first, a parent before its children.
    EXPECT_EQ(names(tree->getAllNodes()), (QStringList{"A", "A1", "A11", "A2", "B"}));
    EXPECT_EQ(names(tree->getChildren(nullptr)), (QStringList{"A", "B"}));
    EXPECT_EQ(names(tree->getChildren(node("A"))), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(node("A")->getRawNode()->isExpanded());
    EXPECT_TRUE(node("A1")->getRawNode()->isExpanded());

    // Both nodes live on the stack, so the tree must not take ownership of the refused one, or it
    // would be deleted twice.
    CountedNode outside("notInTree", nullptr);
    CountedNode orphan("X", nullptr);
    tree->addNode(&orphan, &outside, false);
    EXPECT_EQ(orphan.getRawNode(), nullptr) << "a parent outside the tree adds nothing";
    EXPECT_EQ(tree->getAllNodes().size(), 5u);
}

TEST_F(ZRTreeCtrlTest, DeleteNodeFreesTheSubtree)
{
    tree->addNode(new CountedNode("A", nullptr), nullptr, true);
    tree->addNode(new CountedNode("B", nullptr), nullptr, true);
    tree->deleteNode(node("A1"));
    // A1 takes A11 with it, which leaves 5 - 2 = 3 nodes.
    EXPECT_EQ(g_LiveNodes, 3);
    EXPECT_EQ(names(tree->getAllNodes()), (QStringList{"A", "A2", "B"}));
    EXPECT_EQ(node("A")->getRawNode()->childCount(), 1);
}

TEST_F(ZRTreeCtrlTest, ASubtreeLeavesTheViewInOneRemoval)
{
    // Must come before the nodes are added, as the children are created from the map at that time.
    // The tree then holds seven nodes, six of them under A.
    g_Children["A"] = {"A1", "A2", "A3", "A4"};
    showAAndB();
    // Puts the current item inside the subtree, so the view also has to cope with losing it.
    tree->setCurrentItem(node("A2")->getRawNode());
    QSignalSpy removals(tree->model(), &QAbstractItemModel::rowsRemoved);
    tree->deleteNode(node("A"));
    // Each item deleted inside the view is a removal of its own, and the model then walks every index after it.
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(names(tree->getAllNodes()), (QStringList{"B"}));
    EXPECT_EQ(g_LiveNodes, 1);
}

TEST_F(ZRTreeCtrlTest, DeletingTheOldParentOfANodeMovedToTheTopKeepsIt)
{
    const QPoint empty = showAAndB();
    drag(centre("A1"), {empty + QPoint(0, -4)}, empty);
    // Frees only A and A2. The map still files A1 under A, so what counts is the tree's own links:
    // if A still held A1 as a child, A1 and A11 would go too.
    tree->deleteNode(node("A"));
    EXPECT_EQ(names(tree->getAllNodes()), (QStringList{"B", "A1", "A11"}));
    EXPECT_EQ(g_LiveNodes, 3);
}

TEST_F(ZRTreeCtrlTest, OnlyTheUsersExpansionIsRememberedAndFlagOneKeepsIt)
{
    tree->addNode(new CountedNode("A", nullptr), nullptr, true);
    showTree();
    QTreeWidgetItem* a = node("A")->getRawNode();
    tree->collapseItem(a); // as a click on the button does
    EXPECT_FALSE(node("A")->getExpanded());
    tree->collapseAll(true);
    EXPECT_TRUE(node("A1")->getExpanded()) << "the tree's own collapsing is not remembered";

    // While this state is set, items open and close in the view but the nodes keep what they
    // remembered: false for A and true for A1.
    tree->addState(ZRTreeCtrl::STATE_KEEP_EXPANSION);
    tree->expandItem(a);
    // A1 was closed by collapseAll, so it is opened first; otherwise the collapse that follows
    // would change nothing.
    tree->expandItem(node("A1")->getRawNode());
    tree->collapseItem(node("A1")->getRawNode());
    EXPECT_FALSE(node("A")->getExpanded());
    EXPECT_TRUE(node("A1")->getExpanded());
    tree->removeState(ZRTreeCtrl::STATE_KEEP_EXPANSION);
    // A is open by now, so it has to be closed before opening it can count as a change.
    tree->collapseItem(a);
    tree->expandItem(a);
    EXPECT_TRUE(node("A")->getExpanded());
}

TEST_F(ZRTreeCtrlTest, DropOnTheOwnGrandchildIsIgnored)
{
    tree->addNode(new CountedNode("A", nullptr), nullptr, true);
    tree->addNode(new CountedNode("B", nullptr), nullptr, true);
    showTree();
    // If this drop were carried out, A would be filed under its own descendant A11, and creating
    // children from the map would go round A, A1, A11 without end.
    drag(centre("A"), {}, centre("A11"));
    EXPECT_FALSE(tree->isDragging());
    EXPECT_EQ(names(tree->getAllNodes()), (QStringList{"A", "A1", "A11", "A2", "B"}));
    EXPECT_EQ(g_LiveNodes, 5);
}

TEST_F(ZRTreeCtrlTest, TheDropTargetIsTheLastNodePassedOverWhereverTheButtonIsLetGo)
{
    const QPoint empty = showAAndB();
    // The pointer crosses A2, then B, and is released over no item at all, so the target must have
    // been kept from the moves.
    drag(centre("A1"), {centre("A2"), centre("B")}, empty);
    EXPECT_FALSE(tree->isDragging());
    EXPECT_EQ(names(tree->getChildren(node("B"))), (QStringList{"A1"})) << "B was passed over last";
    EXPECT_EQ(names(tree->getChildren(node("A"))), (QStringList{"A2"}));
    EXPECT_NE(node("A11"), nullptr);
    EXPECT_EQ(g_LiveNodes, 5);
}

TEST_F(ZRTreeCtrlTest, ADropWhereNoNodeWasPassedOverMovesACloneToTheTop)
{
    const QPoint empty = showAAndB();
    drag(centre("A1"), {empty + QPoint(0, -4)}, empty);
    // A1 (with its subtree) left A; its clone stands at the top level, last; B got nothing.
    EXPECT_EQ(names(tree->getChildren(nullptr)), (QStringList{"A", "B", "A1"}));
    EXPECT_EQ(names(tree->getChildren(node("A"))), (QStringList{"A2"}));
    EXPECT_EQ(node("B")->getRawNode()->childCount(), 0);
    // The old A1 and A11 are freed and two new nodes take their place, so the count stays at 5.
    EXPECT_EQ(g_LiveNodes, 5) << "A11 was rebuilt under the clone";
}

TEST_F(ZRTreeCtrlTest, SpaceAndClicksToggleTheNode)
{
    tree->addNode(new CountedNode("A", nullptr), nullptr, true);
    tree->addNode(new CountedNode("B", nullptr), nullptr, true);
    showTree();
    auto* b = static_cast<CountedNode*>(node("B"));
    tree->selectNode(b);
    tree->setFocus();
    QTest::keyClick(tree.get(), Qt::Key_Space);
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(tree->getNodeCheckBox(b));
    QTest::keyClick(tree.get(), Qt::Key_Space);
    EXPECT_FALSE(b->isChecked());
    // One call for each key press: the tree passes the user's toggles on to the node.
    EXPECT_EQ(b->checkCalls, 2);

    tree->setNodeCheckBox(b, true);
    EXPECT_EQ(b->checkCalls, 2) << "the tree's own check marks do not reach the node";
    fwktest::grabWidget(*tree, QStringLiteral("tree_ctrl"));
}

TEST_F(ZRTreeCtrlTest, ContextMenusWithAndWithoutNode)
{
    tree->addNode(new CountedNode("A", nullptr), nullptr, true);
    // Joins each entry's text with the command id kept in the action's data, so one comparison
    // covers both, and the order as well.
    auto texts = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions())
            list.append(action->text() + "=" + QString::number(action->data().toUInt()));
        return list;
    };
    EXPECT_TRUE(tree->buildContextMenu(nullptr)->actions().isEmpty()) << "a base tree offers nothing on empty space";
    EXPECT_EQ(texts(tree->buildContextMenu(node("A"))), (QStringList{"Expand all=136", "Collapse all=137"}));

    ZRTreeCtrl plain;
    plain.addNode(new CountedNode("B", nullptr), nullptr, false);
    EXPECT_TRUE(plain.buildContextMenu(plain.getNodeByName("B"))->actions().isEmpty()) << "ids of -1 are left out";

    showTree();
    const auto chooseOnA = [this](const QString& entry) {
        const QPoint point = centre("A");
        // The choice is arranged before the click, since the menu opens while the mouse events are
        // handled. The flag is read right after the release, without a wait.
        const auto chosen = fwktest::chooseInNextPopupMenu(entry);
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, point);
        EXPECT_TRUE(*chosen) << entry.toStdString();
    };
    chooseOnA(QStringLiteral("Collapse all"));
    EXPECT_FALSE(node("A")->getRawNode()->isExpanded());
    EXPECT_FALSE(node("A1")->getRawNode()->isExpanded());
    chooseOnA(QStringLiteral("Expand all"));
    EXPECT_TRUE(node("A1")->getRawNode()->isExpanded());
}

TEST_F(ZRTreeCtrlTest, LabelEditKeepsTheTextOnlyWhenTheTreeAgrees)
{
    class VetoTree : public ZRTreeCtrl {
    public:
        // Returning false refuses the typed text. Each text offered is recorded, so the test can
        // tell a refused edit from one that was never offered.
        bool onEndLabelEdit(ZRTreeNode*, const QString& text) override
        {
            offered.append(text);
            return text != "no";
        }
        QStringList offered;
    };
    VetoTree veto;
    veto.addNode(new CountedNode("A", nullptr), nullptr, false);
    veto.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veto));
    ZRTreeNode* a = veto.getNodeByName("A");
    struct Case {
        const char* typed;
        Qt::Key end;
        const char* label;
    };
    // The order matters: the first two cases must leave the label "A", and only the last one
    // changes it.
    for (const Case& c : {Case{"no", Qt::Key_Return, "A"}, Case{"Alpha", Qt::Key_Escape, "A"},
                          Case{"Alpha", Qt::Key_Return, "Alpha"}}) {
        a->editLabel();
        ASSERT_TRUE(veto.isEditingLabel());
        veto.getLabelEditor()->setText(c.typed);
        QTest::keyClick(veto.getLabelEditor(), c.end);
        // The editor may close only once events run, so the test waits for it instead of checking
        // at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !veto.isEditingLabel(); }));
        EXPECT_EQ(a->getRawNode()->text(0), c.label) << c.typed;
    }
    EXPECT_EQ(veto.offered, (QStringList{"no", "Alpha"})) << "a cancelled edit is not offered";
}

// A row is one line: a huge name shows as its first characters.
TEST_F(ZRTreeCtrlTest, AHugeNameShowsItsFirstCharacters)
{
    const QString name = QString::fromStdWString(fwktest::repeatedText(L"a long category name ", 20000));
    tree->addNode(new CountedNode(name, nullptr), nullptr, false);
    showTree();
    // The node is still found by its full name: only the text of its item is cut.
    const QString shown = tree->getNodeByName(name)->getRawNode()->text(0);
    // Compared as a whole: a failure names the length, not every character.
    EXPECT_TRUE(shown == name.left(static_cast<qsizetype>(MAX_CELL_CHARACTERS))) << shown.size() << " characters";
    fwktest::grabWidget(*tree, QStringLiteral("tree-huge-name"));
}

} // namespace
