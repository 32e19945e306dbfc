/*
 * Drives the about box through its More and Less button and compares drawn pixels with the palette
 * and with the picture in the program's resources. The GUI application must exist before a dialog
 * is built. Both tests wait until the window is exposed, since they read its geometry or its
 * drawing right afterwards.
 */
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

// At global scope, as the resource macro needs.
static void initProgramResources() { Q_INIT_RESOURCE(fwk); }

namespace {

TEST(CAboutDlg, MoreShowsTheCreditsAndLessRestoresTheFirstRectangle)
{
    fwktest::guiTestApp();
    initProgramResources();
    // In place before the dialog is built, so that a message box raised while the picture loads is
    // recorded and shows up in the check below.
    fwktest::ScriptedAnswerer boxes;
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.versionLabel()->text().startsWith(QStringLiteral("Fernwick Version ")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Build date/time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(dialog.buildLabel()->text())
                    .hasMatch());
    // Taken before the first click, as the second click must bring back both position and size.
    const QRect first = dialog.geometry();
    // The button face below the picture.
    const int pictureHeight = zrgui::ZRResources::loadBitmap(154).height();
    ASSERT_GT(pictureHeight, 0);
    const QImage collapsed = fwktest::grabWidget(dialog, QStringLiteral("about_collapsed"));
    EXPECT_EQ(collapsed.pixelColor(2, pictureHeight + 2), dialog.palette().color(QPalette::Button));
    EXPECT_TRUE(boxes.texts.isEmpty()) << "the picture loads";

    QTest::mouseClick(dialog.moreButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isExpanded());
    EXPECT_EQ(dialog.moreButton()->text(), QStringLiteral("Less..."));
    EXPECT_TRUE(dialog.creditsEdit()->isVisible());
    EXPECT_EQ(dialog.width(), 2 * first.width());
    EXPECT_EQ(dialog.geometry().topLeft(), first.topLeft());
    const QImage expanded = fwktest::grabWidget(dialog, QStringLiteral("about_expanded"));
    // Two pixels into the half that has just appeared, which starts at the old width.
    EXPECT_EQ(expanded.pixelColor(first.width() + 2, 5), dialog.palette().color(QPalette::Button))
        << "the credits' half stands on the button face";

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
    // Both images get the same pixel format, so that a difference in format alone cannot fail the
    // comparison.
    const QImage picture = zrgui::ZRResources::loadBitmap(154).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture's rectangle is cut from the top left corner, so this holds when the picture is
    // drawn there unscaled.
    EXPECT_EQ(shown.copy(picture.rect()), picture);
}

} // namespace
