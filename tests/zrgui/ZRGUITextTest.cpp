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
    EXPECT_EQ(empty.height(), getDefGUITextExtent(QStringLiteral("x"), &device).height());
}

TEST_F(ZRGUIText, SelectDefaultFontHandsBackTheOneBefore)
{
    QPainter painter(&device);
    QFont own(QStringLiteral("DejaVu Serif"));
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
    device.fill(Qt::white);
    EXPECT_FALSE(drawThemeText(&widget, nullptr, QPalette::WindowText, QStringLiteral("x"), Qt::AlignLeft,
                               device.rect()));
    {
        QPainter painter(&device);
        EXPECT_TRUE(drawThemeText(&widget, &painter, QPalette::WindowText, QStringLiteral("MMMM"),
                                  Qt::AlignLeft | Qt::AlignTop, device.rect()));
    }
    bool inked = false;
    for (int x = 0; x < 40 && !inked; ++x)
        inked = device.pixelColor(x, 6) != QColor(Qt::white);
    EXPECT_TRUE(inked);
}

TEST(ZRGUISetLogPointer, TheFirstLoggerStays)
{
    auto* first = reinterpret_cast<ZRLog*>(0x1000);
    auto* second = reinterpret_cast<ZRLog*>(0x2000);
    ZRGUISetLogPointer(nullptr);
    ZRGUISetLogPointer(first);
    ZRGUISetLogPointer(second);
    EXPECT_EQ(ZRGUIGetLogPointer(), first);
}

} // namespace
