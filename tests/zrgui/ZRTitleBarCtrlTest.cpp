/*
 * Checks a title bar's height, font and painting. The height follows the font set on the bar, and
 * the caption is a child label that gets the same font. Painting is judged from a grab by
 * lightness with some tolerance, not by exact colours.
 */
#include "zrgui/ZRTitleBarCtrl.h"

#include "tests/support/GuiTestApp.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

TEST(ZRTitleBarCtrl, StandardTitleIsTwentyPixelsHigh)
{
    fwktest::guiTestApp();
    ZRTitleBarCtrl bar;
    EXPECT_EQ(bar.getHeight(), 20);
    EXPECT_EQ(bar.sizeHint().height(), 20);

    // A null font is accepted and leaves the standard height.
    bar.setFont(nullptr);
    EXPECT_EQ(bar.getHeight(), 20);
    QFont large = QApplication::font();
    large.setPixelSize(30);
    bar.setFont(&large);
    EXPECT_GT(bar.getHeight(), 30);
    EXPECT_EQ(bar.findChild<QLabel*>()->font().pixelSize(), 30);
}

TEST(ZRTitleBarCtrl, GradientRunsFromButtonFaceToShadowUnderABoldCaption)
{
    fwktest::guiTestApp();
    ZRTitleBarCtrl bar;
    bar.setText(QStringLiteral("Forms"));
    bar.resize(300, bar.getHeight());
    bar.show();
    EXPECT_EQ(bar.text(), QStringLiteral("Forms"));

    const QLabel* caption = bar.findChild<QLabel*>();
    EXPECT_EQ(caption->geometry(), QRect(2, 0, 298, 20));
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(caption->font().pixelSize(), 12);

    const QImage grab = fwktest::grabWidget(bar, QStringLiteral("titlebar"));
    // Column 290 lies far right of the short caption, so these two samples from the first and last
    // row see the gradient alone.
    const QColor top = grab.pixelColor(290, 0);
    const QColor bottom = grab.pixelColor(290, 19);
    const QColor face = bar.palette().color(QPalette::Button);
    const QColor shadow = bar.palette().color(QPalette::Dark);
    EXPECT_LE(std::abs(top.lightness() - face.lightness()), 8);
    EXPECT_LE(std::abs(bottom.lightness() - shadow.lightness()), 12);
    EXPECT_GT(top.lightness(), bottom.lightness());

    // The caption is drawn from x 2 on, dark on the gradient.
    int darkest = 255;
    int firstInk = -1;
    // Columns are the outer loop, so the first dark pixel found is also the leftmost. Without ink
    // firstInk stays -1 and the last check fails too.
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 20; ++y) {
            const int lightness = grab.pixelColor(x, y).lightness();
            if (lightness < 80 && firstInk < 0)
                firstInk = x;
            darkest = std::min(darkest, lightness);
        }
    }
    EXPECT_LT(darkest, 80);
    EXPECT_GE(firstInk, 2);
}

} // namespace
