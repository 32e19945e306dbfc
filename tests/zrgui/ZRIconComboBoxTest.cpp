/*
 * A combo box with icons and bold items is checked for its row height, the height of its drop-down
 * and the drawing of its field. The fixture writes an icon into a temporary folder and makes that
 * folder the resource root, so an icon number leads to a known red picture. Heights are measured
 * on the open popup, and the drawing is judged by scanning the pixels of grabbed images.
 */
#include "zrgui/ZRIconComboBox.h"
#include "zrgui/ZRResources.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QAbstractItemView>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

class ZRIconComboBoxTest : public fwktest::GuiTest {
protected:
    ZRIconComboBoxTest()
    {
        const QString root = QString::fromStdWString(host.wide());
        QDir().mkpath(root + QStringLiteral("/icon"));
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        // The file name is the number later given to SetIcon. The picture is 32 pixels wide, so
        // the drawing test can see it shrunk to 16.
        icon.save(root + QStringLiteral("/icon/500.png"));
        ZRResources::setHostRoot(root);
    }
    // The root is shared by the whole program, so it is put back before the temporary folder goes.
    ~ZRIconComboBoxTest() override { ZRResources::setHostRoot(QStringLiteral(":/fwk")); }

    // The combo in a window whose top is at y on the screen; returns the drop-down's height.
    int dropDownHeight(int items, int y)
    {
        window.setGeometry(100, y, 200, 40);
        for (int i = 0; i < items; ++i)
            combo->addItem(QStringLiteral("Category %1").arg(i));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        // The window of the view is the popup itself, measured while it is open.
        const int height = combo->view()->window()->height();
        combo->hidePopup();
        return height;
    }

    fwktest::TemporaryFolder host;
    QWidget window;
    // Owned by the window, which is declared first because this initialiser needs it.
    ZRIconComboBox* combo = new ZRIconComboBox(&window);
};

TEST_F(ZRIconComboBoxTest, ItemsAreAtLeastAnIconHigh)
{
    // 18 is the icon's 16 pixels plus 2; the normal font needs no more than that.
    EXPECT_EQ(combo->itemHeight(), 18);
    QFont large = combo->font();
    large.setPixelSize(30);
    combo->setFont(large);
    EXPECT_EQ(combo->itemHeight(), QFontMetrics(large).height() + QFontMetrics(large).leading() + 2);
}

TEST_F(ZRIconComboBoxTest, DropDownShowsEveryItemPlusTwoRowsAndAtLeastFour)
{
    const int row = combo->itemHeight();
    // Two items and two spare rows make 4; the ten items below make 12.
    EXPECT_EQ(dropDownHeight(2, 50), 4 * row);
    // dropDownHeight adds to what is there, so without this the combo would hold twelve items.
    combo->clear();
    EXPECT_EQ(dropDownHeight(10, 50), 12 * row);
}

TEST_F(ZRIconComboBoxTest, DropDownIsCutToWholeRowsWhereTheScreenHasNoRoom)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const int row = combo->itemHeight();
    const int height = dropDownHeight(100, screen.top() + 40);
    const QRect comboOnScreen(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    // QRect::bottom is the last row inside a rectangle, so the difference is the number of pixel
    // rows below the combo.
    const int roomBelow = screen.bottom() - comboOnScreen.bottom();
    EXPECT_LT(height, 102 * row);
    // The integer division drops the partial row: with rows of 18 and 700 pixels of room, 700 / 18
    // = 38 rows give a height of 684.
    EXPECT_EQ(height, row * (roomBelow / row));
}

TEST_F(ZRIconComboBoxTest, IconAndBoldTextAreDrawnInTheField)
{
    combo->addItem(QStringLiteral("Private"));
    combo->addItem(QStringLiteral("Business"));
    combo->SetIcon(0, 500);
    combo->SetItemBold(0, true);
    combo->SetIcon(1, 500);
    EXPECT_TRUE(combo->isItemBold(0));
    EXPECT_FALSE(combo->itemIcon(0).isNull());
    // The fixture wrote no picture for this number. Changing the icon twice must leave the item
    // bold, and setting bold again must leave the icon.
    combo->SetIcon(0, 4242);
    combo->SetIcon(0, 500);
    EXPECT_TRUE(combo->isItemBold(0));
    combo->SetItemBold(0, true);
    EXPECT_FALSE(combo->itemIcon(0).isNull());

    // Without the focus the field shows its item unselected: dark text on the base colour.
    combo->setFocusPolicy(Qt::NoFocus);
    window.resize(200, 40);
    combo->resize(180, 26);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage bold = fwktest::grabWidget(*combo, QStringLiteral("iconcombo_bold"));
    // Only the weight changes between the two grabs, so a difference in dark pixels comes from the
    // bold text.
    combo->SetItemBold(0, false);
    const QImage plain = fwktest::grabWidget(*combo, QStringLiteral("iconcombo_plain"));

    // A 16 x 16 red icon near the left edge, the text 19 pixels to its right.
    int redLeft = 1000, redRight = -1, inkLeft = 1000;
    int boldInk = 0, plainInk = 0;
    for (int y = 0; y < bold.height(); ++y) {
        // The last 30 columns are left out to keep the drop-down arrow out of the counts.
        for (int x = 0; x < bold.width() - 30; ++x) {
            if (bold.pixelColor(x, y) == QColor(Qt::red)) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            } else if (x > redRight && redRight >= 0 && bold.pixelColor(x, y).lightness() < 100) {
                // Only dark pixels to the right of the red found so far count, so the frame on the
                // left is not taken for text.
                inkLeft = std::min(inkLeft, x);
            }
            boldInk += bold.pixelColor(x, y).lightness() < 100;
            plainInk += plain.pixelColor(x, y).lightness() < 100;
        }
    }
    // Still -1 if no red was found, and then the positions below would mean nothing.
    ASSERT_GE(redRight, 0);
    EXPECT_EQ(redRight - redLeft + 1, 16);
    // If the red starts at column 3, for example, the first dark pixel of the text may not come
    // before column 22.
    EXPECT_GE(inkLeft, redLeft + 19);
    EXPECT_GT(boldInk, plainInk);
}

} // namespace
