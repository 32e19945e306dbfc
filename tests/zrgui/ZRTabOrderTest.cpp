/*
 * Checks keyboard focus among sibling widgets: the search for the next tab stop, the Tab key in an
 * edit, and a guard that moves the focus and later gives it back. The fixture builds five children
 * of which only "first" and "last" can take the focus, so a correct walk moves between these two.
 * The tests then hide, disable or delete children to reach the edge cases.
 */
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRFocusGuard.h"
#include "zrgui/ZRTabOrder.h"

#include "tests/support/GuiTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zrgui;

class TabOrder : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (const char* name : {"first", "label", "hidden", "disabled", "last"}) {
            // Inside this loop the local variable hides the method child(), which can look up a
            // widget only once it has its object name.
            QWidget* child = QString::fromLatin1(name) == QLatin1String("label")
                                 ? static_cast<QWidget*>(new QLabel(QString::fromLatin1(name)))
                                 : new ZREditCtrl();
            child->setObjectName(QString::fromLatin1(name));
            layout->addWidget(child);
        }
        child("hidden")->hide();
        child("disabled")->setEnabled(false);
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() reports a widget only in an active window, so being exposed
        // would not be enough here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget* child(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }

    QWidget window;
};

TEST_F(TabOrder, WalksOverSiblingsThatCannotTakeTheFocusAndWraps)
{
    EXPECT_EQ(getNextWndInTabOrder(child("first"), true), child("last"));
    // Nothing follows "last", so the walk wraps to the start of the siblings.
    EXPECT_EQ(getNextWndInTabOrder(child("last"), true), child("first"));
    EXPECT_EQ(getNextWndInTabOrder(child("first"), false), child("last"));
    EXPECT_EQ(getNextWndInTabOrder(child("last"), false), child("first"));
}

TEST_F(TabOrder, AWindowAloneAmongNonTabStopsEndsAtItself)
{
    child("last")->hide();
    EXPECT_EQ(getNextWndInTabOrder(child("first"), true), child("first"));
    // The starting window need not be a tab stop itself: from the label the walk goes on round to
    // "first".
    EXPECT_EQ(getNextWndInTabOrder(child("label"), true), child("first"));
    child("first")->setFocusPolicy(Qt::NoFocus);
    // With no tab stop left the search must still end, and it gives null rather than the starting
    // window.
    EXPECT_EQ(getNextWndInTabOrder(child("first"), false), nullptr);
}

TEST_F(TabOrder, TabInTheEditMovesAlongTheFocusChain)
{
    child("first")->setFocus();
    QTest::keyClick(child("first"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child("last"));
    QTest::keyClick(child("last"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), child("first"));
}

TEST_F(TabOrder, FocusGuardHandsTheFocusBack)
{
    child("first")->setFocus();
    {
        ZRFocusGuard guard(child("last"));
        EXPECT_EQ(QApplication::focusWidget(), child("last"));
    }
    EXPECT_EQ(QApplication::focusWidget(), child("first"));
}

TEST_F(TabOrder, FocusGuardLeavesTheFocusWhenItsWindowIsHiddenOrGone)
{
    child("first")->setFocus();
    {
        ZRFocusGuard guard(child("last"));
        // The remembered window is hidden while the guard lives, so the guard's destructor has to
        // leave the focus where it is.
        child("first")->hide();
    }
    EXPECT_EQ(QApplication::focusWidget(), child("last"));

    auto extra = std::make_unique<ZREditCtrl>(&window);
    extra->show();
    extra->setFocus();
    {
        ZRFocusGuard guard(child("last"));
        // Deletes the remembered window under the guard, whose destructor must then not touch it.
        // Deleting the edit also takes it out of its parent, so the window does not delete it
        // again.
        extra.reset();
    }
    EXPECT_EQ(QApplication::focusWidget(), child("last"));
}

TEST_F(TabOrder, FocusGuardCopiesKeepTheRememberedWindow)
{
    child("first")->setFocus();
    auto guard = std::make_unique<ZRFocusGuard>(child("last"));
    ZRFocusGuard copy(nullptr);
    copy = *guard;
    guard.reset();
    // Resetting the first guard has already given the focus back, so it is moved away again. Only
    // the end of the copy made next can then return it to "first", as the assigned guard is still
    // alive at the check.
    child("last")->setFocus();
    { ZRFocusGuard moved = copy; }
    EXPECT_EQ(QApplication::focusWidget(), child("first"));
}

} // namespace
