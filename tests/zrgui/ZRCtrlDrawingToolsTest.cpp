/*
 * Checks caption fitting and check box drawing. The fitting tests pass a text and a rectangle that
 * the call may change in place, then compare both, along with the returned alignment, with
 * measurements from the same font metrics. The drawing test paints on a white image and judges it
 * by the darkest pixel in bands of columns, so it depends on no exact picture.
 */
#include "zrgui/ZRCtrlDrawingTools.h"

#include "tests/support/GuiTestApp.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zrgui::ZRCtrlDrawingTools;

QFont captionFont()
{
    // Fonts need a running application, and these tests have no fixture to start one.
    fwktest::guiTestApp();
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the measured widths independent of the screen's resolution.
    font.setPixelSize(12);
    return font;
}

// Every line of the wrapped caption fits the width.
void expectLinesFit(const QString& text, int width, const QFontMetrics& metrics)
{
    // Looks at words, not lines: wrapping happens at the spaces, so a line can only be too wide if
    // a single word is.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        EXPECT_LE(metrics.horizontalAdvance(word), width) << word.toStdString();
}

TEST(FitTextToRect, ACaptionThatFitsIsCentredAndTheRectangleShrinksToIt)
{
    const QFontMetrics metrics(captionFont());
    QString text = QStringLiteral("Due date");
    QRect rect(10, 20, 128, 100);
    EXPECT_EQ(ZRCtrlDrawingTools::fitTextToRect(text, rect, metrics), ZRCtrlDrawingTools::ALIGN_CENTER);
    EXPECT_EQ(text, QStringLiteral("Due date"));
    EXPECT_EQ(rect.topLeft(), QPoint(10, 20));
    EXPECT_EQ(rect.width(), metrics.boundingRect(QRect(0, 0, 128, 100), Qt::TextWordWrap, text).width());
    EXPECT_LT(rect.width(), 128);
    // The height of a single line: the caption was not wrapped.
    EXPECT_EQ(rect.height(), metrics.height());

    QString empty;
    QRect unchanged(0, 0, 128, 40);
    EXPECT_EQ(ZRCtrlDrawingTools::fitTextToRect(empty, unchanged, metrics), ZRCtrlDrawingTools::ALIGN_CENTER);
    // An empty caption must not shrink the rectangle to nothing.
    EXPECT_EQ(unchanged, QRect(0, 0, 128, 40));
}

TEST(FitTextToRect, AWordWiderThanTheRectangleIsBrokenWithSpacesAndLeftAligned)
{
    const QFontMetrics metrics(captionFont());
    const QString word = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen");
    ASSERT_GT(metrics.horizontalAdvance(word), 128);
    QString text = word;
    QRect rect(0, 0, 128, 200);
    EXPECT_EQ(ZRCtrlDrawingTools::fitTextToRect(text, rect, metrics), ZRCtrlDrawingTools::ALIGN_LEFT);
    // Breaking only inserts spaces. With them taken out, the word must come back letter for
    // letter.
    EXPECT_EQ(QString(text).remove(QLatin1Char(' ')), word);
    EXPECT_GE(text.count(QLatin1Char(' ')), 2);
    expectLinesFit(text, 128, metrics);
    EXPECT_LE(rect.width(), 128);
    EXPECT_EQ(rect.height(), metrics.boundingRect(QRect(0, 0, 128, 200), Qt::TextWordWrap, text).height());
}

TEST(FitTextToRect, AGlyphWiderThanTheRectangleGetsALineOfItsOwnAndTheWalkEnds)
{
    const QFontMetrics metrics(captionFont());
    QString text = QStringLiteral("WWWW");
    // One pixel too narrow for a single W, so no split can make a piece fit. The fitting still has
    // to move on by one letter each time.
    const int width = metrics.horizontalAdvance(QLatin1Char('W')) - 1;
    QRect rect(0, 0, width, 200);
    EXPECT_EQ(ZRCtrlDrawingTools::fitTextToRect(text, rect, metrics), ZRCtrlDrawingTools::ALIGN_LEFT);
    EXPECT_EQ(text, QStringLiteral("W W W W"));
    // Too wide even so: the rectangle keeps its size.
    EXPECT_EQ(rect, QRect(0, 0, width, 200));
}

TEST(DrawCheckBox, DrawsAnEmptyBoxAndTheCaptionRightOfIt)
{
    const QFont font = captionFont();
    QWidget owner;
    owner.setFont(font);
    QImage image(160, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // A painter on an image doesn't take over the widget's font, so it is set by hand.
        painter.setFont(owner.font());
        ZRCtrlDrawingTools::drawCheckBox(&painter, QRect(4, 0, 150, 30), QStringLiteral("Private"), &owner);
    }
    fwktest::saveGrab(image, QStringLiteral("drawing_tools_check_box"));
    const int side = owner.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &owner);
    // The darkest pixel of a band of columns.
    const auto darkest = [&image](int left, int right) {
        int lightness = 255;
        for (int x = left; x < right; ++x)
            for (int y = 0; y < image.height(); ++y)
                lightness = std::min(lightness, image.pixelColor(x, y).lightness());
        return lightness;
    };
    EXPECT_LT(darkest(4, 4 + side), 240);                 // the box's frame
    // Three columns are left out on each side to skip the frame's uprights. The band still spans
    // the image's full height and so crosses the frame's top and bottom, which is why the limit is
    // 150 and not white.
    EXPECT_GT(darkest(4 + 3, 4 + side - 3), 150);         // an empty box: no check mark inside
    EXPECT_LT(darkest(4 + side + 2, 4 + side + 40), 100); // the caption
    EXPECT_EQ(darkest(0, 4), 255);                        // nothing left of the rectangle
}

} // namespace
