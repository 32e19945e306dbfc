#include "shell/CAboutDlg.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "zrgui/ZRResources.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CAboutDlg, MoreShowsTheCreditsAndLessRestoresTheFirstRectangle)
{
    fwktest::guiTestApp();
    // Should the program's picture be missing, a box says so; it is answered, and the dialog opens.
    fwktest::ScriptedAnswerer boxes;
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.versionLabel()->text().startsWith(QStringLiteral("Fernwick Version ")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Build date/time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(dialog.buildLabel()->text())
                    .hasMatch());
    const QRect first = dialog.geometry();
    fwktest::grabWidget(dialog, QStringLiteral("about_collapsed"));

    QTest::mouseClick(dialog.moreButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isExpanded());
    EXPECT_EQ(dialog.moreButton()->text(), QStringLiteral("Less..."));
    EXPECT_TRUE(dialog.creditsEdit()->isVisible());
    EXPECT_EQ(dialog.width(), 2 * first.width());
    EXPECT_EQ(dialog.geometry().topLeft(), first.topLeft());
    fwktest::grabWidget(dialog, QStringLiteral("about_expanded"));

    QTest::mouseClick(dialog.moreButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isExpanded());
    EXPECT_EQ(dialog.moreButton()->text(), QStringLiteral("More..."));
    EXPECT_FALSE(dialog.creditsEdit()->isVisible());
    EXPECT_EQ(dialog.geometry(), first);
}

TEST(CAboutDlg, TheProgramsPictureShowsAtItsOwnSize)
{
    fwktest::guiTestApp();
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = zrgui::ZRResources::loadBitmap(154).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(picture.rect()), picture);
}

} // namespace
