/*
 * Checks helpers that look up menu items by the number kept in each action's data, through nested
 * menus. The fixture builds a root with File, Edit and Exit, and a Recent menu inside File. Number
 * 200 occurs in both Recent and Edit, so the results also show the order of the search.
 */
#include "zrgui/ZRMenuHelpers.h"

#include "tests/support/GuiTestApp.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// The number is stored as unsigned in the action's data, which is where the search finds it.
QAction* addItem(QMenu* menu, const QString& text, unsigned id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

class MenuHelpers : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        file = root.addMenu(QStringLiteral("File"));
        addItem(file, QStringLiteral("Open"), 100);
        recent = file->addMenu(QStringLiteral("Recent"));
        addItem(recent, QStringLiteral("a.fwx"), 200);
        addItem(recent, QStringLiteral("b.fwx"), 201);
        edit = root.addMenu(QStringLiteral("Edit"));
        addItem(edit, QStringLiteral("Copy"), 300);
        // The same id as an item further down the first branch: the depth-first walk finds that one.
        addItem(edit, QStringLiteral("Other a.fwx"), 200);
        addItem(&root, QStringLiteral("Exit"), 400);
    }

    QMenu root;
    QMenu* file = nullptr;
    QMenu* recent = nullptr;
    QMenu* edit = nullptr;
};

TEST_F(MenuHelpers, FindsTheMenuThatHoldsTheItem)
{
    EXPECT_EQ(findMenuWithItem(&root, 400), &root);
    EXPECT_EQ(findMenuWithItem(&root, 100), file);
    EXPECT_EQ(findMenuWithItem(&root, 201), recent);
    EXPECT_EQ(findMenuWithItem(&root, 200), recent);
    EXPECT_EQ(findMenuWithItem(&root, 300), edit);
    EXPECT_EQ(findMenuWithItem(&root, 999), nullptr);
    EXPECT_EQ(findMenuWithItem(nullptr, 100), nullptr);
}

TEST_F(MenuHelpers, OwnItemsComeBeforeSubmenus)
{
    // Recent already holds 201 and stands before this new item, yet File is the answer: a menu's
    // own items are all looked at before its submenus.
    addItem(file, QStringLiteral("Direct"), 201);
    EXPECT_EQ(findMenuWithItem(file, 201), file);
}

TEST_F(MenuHelpers, RemoveAllEmptiesTheMenuAndFreesWhatItOwned)
{
    QPointer<QMenu> recentGuard(recent);
    // Owned by the root and only shown in File, so emptying File must take it out without deleting
    // it.
    QAction* shared = new QAction(QStringLiteral("kept"), &root);
    file->addAction(shared);
    removeAllMenuItems(file);
    EXPECT_TRUE(file->actions().isEmpty());
    EXPECT_TRUE(recentGuard.isNull());
    EXPECT_EQ(shared->text(), QStringLiteral("kept"));
    // With Recent gone, the search for 200 goes on to the second item with that number, in Edit.
    EXPECT_EQ(findMenuWithItem(&root, 200), edit);
}

TEST_F(MenuHelpers, SetTextChangesTheItemAndKeepsItsId)
{
    setMenuItemText(&root, 201, QStringLiteral("c.fwx"));
    EXPECT_EQ(recent->actions()[1]->text(), QStringLiteral("c.fwx"));
    EXPECT_EQ(recent->actions()[1]->data().toUInt(), 201u);

    QAction* separator = recent->addSeparator();
    separator->setData(202);
    setMenuItemText(&root, 202, QStringLiteral("(empty)"));
    // Giving a separator a text makes it an ordinary item, otherwise the text would not be shown
    // as one.
    EXPECT_FALSE(separator->isSeparator());
    EXPECT_EQ(separator->text(), QStringLiteral("(empty)"));

    setMenuItemText(&root, 999, QStringLiteral("nothing"));
    // An unknown number adds nothing: the root still has File, Edit and Exit.
    EXPECT_EQ(root.actions().size(), 3);
}

} // namespace
