/*
 * Drives a toggle button by mouse, keyboard and code, and checks that its own state, Qt's checked
 * state and its picture change together.
 */
#include "zrgui/ZRToggleButton.h"

#include "tests/support/GuiTestApp.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

TEST(ZRToggleButton, EachClickFlipsTheStateItKeeps)
{
    fwktest::guiTestApp();
    QWidget parent;
    // The parent given to create() owns the button and deletes it at the end of the test.
    auto* button = new ZRToggleButton();
    ASSERT_TRUE(button->create(QStringLiteral("Mo"), &parent, 1201));
    EXPECT_EQ(button->parentWidget(), &parent);
    EXPECT_EQ(button->getId(), 1201u);
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    button->setGeometry(5, 5, 40, 24);
    parent.resize(60, 40);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage up = fwktest::grabWidget(*button, QStringLiteral("toggle_up"));

    EXPECT_FALSE(button->getCheck());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->getCheck());
    EXPECT_TRUE(button->isChecked());
    const QImage down = fwktest::grabWidget(*button, QStringLiteral("toggle_down"));
    EXPECT_NE(up, down);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->getCheck());
    EXPECT_FALSE(button->isChecked());
    // The images are compared pixel by pixel, so a trace left by the two clicks, not only a wrong
    // state, would fail here.
    EXPECT_EQ(fwktest::grabWidget(*button, QStringLiteral("toggle_up_again")), up);

    button->setCheck(true);
    EXPECT_TRUE(button->isChecked());
    // The state set by code is the one the next key press flips: true becomes false.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(button->getCheck());
}

} // namespace
