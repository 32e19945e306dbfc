/*
 * Checks where a splitter puts its panes: one without an edge stays inside a 1-pixel border, while
 * one with an edge is laid over that border. The fixture shows a pane of either kind side by side,
 * and the tests compare their geometry with the splitter's size and read single pixels from a
 * grab. A splitter nested in another is checked apart from the fixture.
 */
#include "zrgui/ZRSplitterWnd.h"

#include "tests/support/GuiTestApp.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

class ZRSplitterWndTest : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        // The white fill lets the pixel checks tell this pane from the dark and light border
        // lines.
        plain = new QWidget();
        plain->setAutoFillBackground(true);
        QPalette white = plain->palette();
        white.setColor(QPalette::Window, Qt::white);
        plain->setPalette(white);
        framed = new QListWidget();
        splitter.addWidget(plain);
        splitter.addWidget(framed);
        splitter.resize(300, 120);
        splitter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    }

    ZRSplitterWnd splitter{Qt::Horizontal};
    QWidget* plain = nullptr;
    QListWidget* framed = nullptr;
};

TEST_F(ZRSplitterWndTest, BarsAreFivePixelsAndTheBorderOne)
{
    EXPECT_EQ(splitter.handleWidth(), 5);
    // A pane without an edge fills its cell inside the 1-pixel border.
    EXPECT_EQ(plain->geometry().topLeft(), QPoint(1, 1));
    // The border takes rows 0 and 119 of the 120, which leaves rows 1 to 118 to the pane.
    EXPECT_EQ(plain->height(), 118);

    const QImage grab = fwktest::grabWidget(splitter, QStringLiteral("splitter"));
    const QRgb dark = splitter.palette().color(QPalette::Dark).rgb();
    const QRgb light = splitter.palette().color(QPalette::Light).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    EXPECT_EQ(grab.pixel(0, 60), dark);
    EXPECT_EQ(grab.pixel(20, 0), dark);
    EXPECT_EQ(grab.pixel(20, 119), light);
    EXPECT_EQ(grab.pixel(1, 60), white);
    EXPECT_EQ(grab.pixel(20, 1), white);
    EXPECT_EQ(grab.pixel(20, 118), white);
}

TEST_F(ZRSplitterWndTest, APaneWithAnEdgeLiesOnePixelBeyondItsCell)
{
    // QRect::right() is the last column inside the pane, hence the + 1. If it were 146, the next
    // cell would start at 152 and end at 298, and the pane would span 151 to 299, a width of 300 -
    // 1 - 152 + 2 = 149.
    const int cellLeft = plain->geometry().right() + 1 + splitter.handleWidth();
    EXPECT_EQ(framed->geometry(), QRect(cellLeft - 1, 0, 300 - 1 - cellLeft + 2, 120));

    // The layout moves the pane again when the bar moves; it stays 1 pixel beyond its new cell.
    splitter.setSizes({200, 80});
    QTest::qWait(0);
    const int movedLeft = plain->geometry().right() + 1 + splitter.handleWidth();
    EXPECT_EQ(framed->geometry(), QRect(movedLeft - 1, 0, 300 - 1 - movedLeft + 2, 120));
}

TEST(ZRSplitterWndNesting, ANestedSplitterCountsAsAPaneWithAnEdge)
{
    fwktest::guiTestApp();
    ZRSplitterWnd outer(Qt::Vertical);
    auto* inner = new ZRSplitterWnd(Qt::Horizontal);
    inner->addWidget(new QWidget());
    outer.addWidget(inner);
    outer.resize(200, 100);
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));
    // The cell inside the border is 198 x 98 at (1, 1); one pixel more on each side gives the full
    // size.
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 200, 100));
}

} // namespace
