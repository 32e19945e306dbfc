/*
 * Text helpers are checked for measuring, for swapping a painter's font, for themed drawing and
 * for shortening long messages, and the log pointer for being set only once. The measuring and
 * drawing tests share an image in memory as their paint device, so they need no window on the
 * screen.
 */
#include "zrgui/CellData.h"
#include "zrgui/ZRGUILog.h"
#include "zrgui/ZRGUIText.h"

#include "tests/support/GuiTestApp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

class ZRGUIText : public fwktest::GuiTest {
protected:
    QImage device{200, 50, QImage::Format_RGB32};
};

TEST_F(ZRGUIText, ExtentIsMeasuredInTheApplicationFont)
{
    const QSize def = getDefGUITextExtent(QStringLiteral("Categories"), &device);
    // A null font pointer means the default font, so both functions must give the same size.
    EXPECT_EQ(getGUITextExtent(QStringLiteral("Categories"), &device, nullptr), def);
    EXPECT_GT(def.width(), getDefGUITextExtent(QStringLiteral("Cat"), &device).width());

    QFont large = QApplication::font();
    large.setPixelSize(40);
    const QSize inLarge = getGUITextExtent(QStringLiteral("Categories"), &device, &large);
    EXPECT_GT(inLarge.width(), def.width());
    EXPECT_GT(inLarge.height(), def.height());
}

TEST_F(ZRGUIText, EmptyTextIsNoWiderThanNothingButOneLineHigh)
{
    const QSize empty = getDefGUITextExtent(QString(), &device);
    EXPECT_EQ(empty.width(), 0);
    // The height comes from the font and not from the characters, so an empty string still takes
    // up a full line.
    EXPECT_EQ(empty.height(), getDefGUITextExtent(QStringLiteral("x"), &device).height());
}

TEST_F(ZRGUIText, SelectDefaultFontHandsBackTheOneBefore)
{
    QPainter painter(&device);
    QFont own(QStringLiteral("DejaVu Serif"));
    // The odd size works as a mark: it must come back in the returned font and be gone from the
    // painter.
    own.setPixelSize(31);
    painter.setFont(own);
    const QFont previous = selectDefaultGUIFont(&painter);
    EXPECT_EQ(previous.pixelSize(), 31);
    EXPECT_EQ(painter.font().family(), QApplication::font().family());
    EXPECT_NE(painter.font().pixelSize(), 31);
}

TEST_F(ZRGUIText, ThemeTextDrawsOnlyWithAPainter)
{
    QWidget widget;
    // A new QImage holds undefined pixels, so it needs a known background before ink can be looked
    // for.
    device.fill(Qt::white);
    EXPECT_FALSE(drawThemeText(&widget, nullptr, QPalette::WindowText, QStringLiteral("x"), Qt::AlignLeft,
                               device.rect()));
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&device);
        EXPECT_TRUE(drawThemeText(&widget, &painter, QPalette::WindowText, QStringLiteral("MMMM"),
                                  Qt::AlignLeft | Qt::AlignTop, device.rect()));
    }
    bool inked = false;
    // Looks along row 6 through the first 40 pixels, where the wide letters at the top left must
    // leave a mark, and stops at the first pixel that is not white.
    for (int x = 0; x < 40 && !inked; ++x)
        inked = device.pixelColor(x, 6) != QColor(Qt::white);
    EXPECT_TRUE(inked);
}

// A long message keeps its beginning and its end, and no character of two UTF-16 units is cut in half there.
TEST(MessageText, ALongMessageKeepsItsEndsWhole)
{
    // One character outside the basic plane, stored as two UTF-16 units.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const auto half = static_cast<qsizetype>(MAX_CELL_CHARACTERS / 2);
    // half is rounded down, so twice half does not exceed the limit and the text must come back
    // unchanged.
    const QString shortText(2 * half, QLatin1Char('a'));
    EXPECT_EQ(messageText(shortText), shortText);
    // With half - 1 letters the head is half + 1 units long, and a cut after half units would
    // split the face. With half - 2 the head is exactly half units long and the face just fits.
    for (const qsizetype at : {half - 1, half - 2}) {
        SCOPED_TRACE(at);
        const QString head = QString(at, QLatin1Char('a')) + face;
        const QString middle(100000, QLatin1Char('m'));
        const QString tail = face + QString(at, QLatin1Char('z'));
        const QString shown = messageText(head + middle + tail);
        EXPECT_TRUE(shown.isValidUtf16());
        EXPECT_TRUE(shown.startsWith(QString(at, QLatin1Char('a'))));
        EXPECT_TRUE(shown.endsWith(QString(at, QLatin1Char('z'))));
        // Two halves plus at most three units for whatever joins them.
        EXPECT_LE(shown.size(), 2 * half + 3);
    }
}

TEST(ZRGUISetLogPointer, TheFirstLoggerStays)
{
    // Invented addresses serve as identities; the test only compares them.
    auto* first = reinterpret_cast<ZRLog*>(0x1000);
    auto* second = reinterpret_cast<ZRLog*>(0x2000);
    // A null pointer must not count as the first logger, or the next call would be ignored.
    ZRGUISetLogPointer(nullptr);
    ZRGUISetLogPointer(first);
    ZRGUISetLogPointer(second);
    EXPECT_EQ(ZRGUIGetLogPointer(), first);
}

} // namespace
