/*
 * Checks a toolbar that cuts its button images out of bitmap strips. The fixture writes three
 * strips into a temporary folder, makes that folder the host root for resources, and gives the
 * toolbar two buttons with a separator between them. The tests load strips by id and read pixels
 * from the resulting icons or from a grab. Others cover refused loads, button texts and sizes, and
 * the wrapping of a long bar.
 */
#include "zrgui/ZRResources.h"
#include "zrgui/ZRTrueColorToolBar.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QAction>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// Each id is also the file name of its strip: 7001 is read from bitmap/7001.bmp below the host
// root.
constexpr unsigned normalStrip = 7001;
constexpr unsigned hotStrip = 7002;
constexpr unsigned whiteStrip = 7003;
constexpr unsigned magenta = 0xFF00FF;

// Two 16 x 15 buttons on a background colour: a blue square in the first, a red one in the second, with a
// magenta dot inside the second square.
QImage strip(QColor background)
{
    // This format has no alpha channel, so transparency seen in an icon must have been made by the
    // toolbar.
    QImage image(32, 15, QImage::Format_RGB888);
    image.fill(background);
    // Rows and columns 4 to 10 make a square of 7 x 7 = 49 pixels. The second button starts at
    // column 16, so its square covers columns 20 to 26.
    for (int y = 4; y < 11; ++y) {
        for (int x = 4; x < 11; ++x) {
            image.setPixelColor(x, y, Qt::blue);
            image.setPixelColor(16 + x, y, Qt::red);
        }
    }
    // Column 23 is 16 + 7, so the dot is at (7, 7) in the second button's own image.
    image.setPixelColor(23, 7, QColor(magenta));
    return image;
}

class ZRTrueColorToolBarTest : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        const QString root = QString::fromStdWString(host.wide());
        QDir().mkpath(root + QStringLiteral("/bitmap"));
        ASSERT_TRUE(strip(QColor(magenta)).save(root + QStringLiteral("/bitmap/7001.bmp")));
        QImage hot = strip(QColor(magenta));
        // One pixel inside the blue square is changed, so a hot icon can be told from a normal one
        // at (5, 5).
        hot.setPixelColor(5, 5, Qt::yellow);
        ASSERT_TRUE(hot.save(root + QStringLiteral("/bitmap/7002.bmp")));
        ASSERT_TRUE(strip(Qt::white).save(root + QStringLiteral("/bitmap/7003.bmp")));
        // The root is shared by the whole program, so TearDown has to put the usual one back for
        // later tests.
        ZRResources::setHostRoot(root);

        first = toolbar.addAction(QStringLiteral("New database"));
        first->setData(57600);
        // The separator uses up no image: the button after it gets the second, red one.
        toolbar.addSeparator();
        second = toolbar.addAction(QStringLiteral("Open database"));
        second->setData(57601);
    }
    void TearDown() override { ZRResources::setHostRoot(QStringLiteral(":/fwk")); }

    static QImage iconImage(const QAction* action, QIcon::Mode mode = QIcon::Normal)
    {
        // A device pixel ratio of 1.0 keeps the pixmap at 16 x 15, so its coordinates match those
        // in the strip.
        return action->icon().pixmap(QSize(16, 15), 1.0, mode).toImage();
    }

    fwktest::TemporaryFolder host;
    ZRTrueColorToolBar toolbar;
    QAction* first = nullptr;
    QAction* second = nullptr;
};

TEST_F(ZRTrueColorToolBarTest, TheBottomLeftColourIsTransparent)
{
    struct Case {
        unsigned id;
        QColor background;
    };
    // Both strips go into the same toolbar, so the second load must replace the icons of the
    // first. The dot shows it, turning from transparent to opaque.
    for (const Case& c : {Case{normalStrip, QColor(magenta)}, Case{whiteStrip, QColor(Qt::white)}}) {
        ASSERT_TRUE(toolbar.loadTrueColorToolBar(16, c.id));
        const QImage image = iconImage(second);
        ASSERT_EQ(image.size(), QSize(16, 15));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << c.id;
        EXPECT_EQ(image.pixelColor(15, 14).alpha(), 0) << c.id;
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)) << c.id;
        // The dot is transparent only where magenta is the strip's transparent colour.
        EXPECT_EQ(image.pixelColor(7, 7).alpha() == 0, c.background == QColor(magenta)) << c.id;
        EXPECT_EQ(iconImage(first).pixelColor(5, 5), QColor(Qt::blue));
    }
}

TEST_F(ZRTrueColorToolBarTest, NoMagentaReachesTheScreen)
{
    ASSERT_TRUE(toolbar.loadTrueColorToolBar(16, normalStrip));
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    const QImage grab = fwktest::grabWidget(toolbar, QStringLiteral("toolbar_magenta"));
    int blue = 0;
    int red = 0;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            const QColor colour = grab.pixelColor(x, y);
            ASSERT_NE(colour, QColor(magenta)) << x << "," << y;
            // A comparison gives 0 or 1, so adding it counts the matching pixels.
            blue += colour == QColor(Qt::blue);
            red += colour == QColor(Qt::red);
        }
    }
    // The blue square has all its 49 pixels, while the red one has lost one to the dot. Exact
    // counts also mean that the images are drawn unscaled.
    EXPECT_EQ(blue, 49);
    EXPECT_EQ(red, 48);
}

TEST_F(ZRTrueColorToolBarTest, HotAndDisabledStripsAreOptional)
{
    // An id of 0 stands for no strip and is no error. The icon then shows its normal image when
    // hot.
    ASSERT_TRUE(toolbar.loadTrueColorToolBar(16, normalStrip, 0, 0));
    EXPECT_EQ(iconImage(first, QIcon::Active).pixelColor(5, 5), QColor(Qt::blue));

    ASSERT_TRUE(toolbar.loadTrueColorToolBar(16, normalStrip, hotStrip, whiteStrip));
    EXPECT_EQ(iconImage(first, QIcon::Active).pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(iconImage(first, QIcon::Normal).pixelColor(5, 5), QColor(Qt::blue));
    // The disabled strip has a white background, so its magenta dot stays.
    EXPECT_EQ(iconImage(second, QIcon::Disabled).pixelColor(7, 7), QColor(magenta));
    EXPECT_EQ(iconImage(second, QIcon::Normal).pixelColor(7, 7).alpha(), 0);
}

TEST_F(ZRTrueColorToolBarTest, AMissingStripOrABadWidthIsRefused)
{
    // No strip was saved under this id, so the load fails and the buttons stay without icons.
    EXPECT_FALSE(toolbar.loadTrueColorToolBar(16, 4242));
    EXPECT_TRUE(first->icon().isNull());
    EXPECT_FALSE(toolbar.loadTrueColorToolBar(0, normalStrip));
    EXPECT_FALSE(toolbar.loadTrueColorToolBar(-16, normalStrip));
    EXPECT_TRUE(first->icon().isNull());

    // The lists already set stay set.
    EXPECT_FALSE(toolbar.loadTrueColorToolBar(16, normalStrip, 4242));
    EXPECT_EQ(iconImage(first).pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(ZRTrueColorToolBarTest, IconsTheCallerSetAreKept)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("document-open"));
    // Without an icon from the theme the test would prove nothing, so it stops here.
    ASSERT_FALSE(themed.isNull());
    second->setIcon(themed);
    ASSERT_TRUE(toolbar.loadTrueColorToolBar(16, normalStrip));
    // Equal cache keys mean that it is the same icon, not just one that looks alike.
    EXPECT_EQ(second->icon().cacheKey(), themed.cacheKey());
    // A button added later takes its image from the strip all the same.
    QAction* third = toolbar.addAction(QStringLiteral("late"));
    // The strip is 32 pixels wide, which at 16 a button makes two images, and this is the third
    // button.
    EXPECT_TRUE(third->icon().isNull());
    QAction* fourth = toolbar.addAction(QStringLiteral("later"));
    (void)fourth;
    EXPECT_TRUE(iconImage(first).pixelColor(5, 5) == QColor(Qt::blue));
}

TEST_F(ZRTrueColorToolBarTest, ButtonTextsAreTheShortNamesOfTheCommandStrings)
{
    // The part after the line break is the short name shown on the button. The second string has
    // none, so its button shows only its image.
    ZRResources::addHostStrings({{57600, QStringLiteral("Create a new database\nNew")},
                                 {57601, QStringLiteral("Open an existing database")}});
    ASSERT_TRUE(toolbar.loadTrueColorToolBar(16, normalStrip));
    toolbar.initTexts();
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    fwktest::grabWidget(toolbar, QStringLiteral("toolbar_texts"));

    auto* newButton = qobject_cast<QToolButton*>(toolbar.widgetForAction(first));
    auto* openButton = qobject_cast<QToolButton*>(toolbar.widgetForAction(second));
    EXPECT_EQ(first->iconText(), QStringLiteral("New"));
    EXPECT_EQ(newButton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(openButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Both buttons take the size of the largest, which holds the name under the image.
    EXPECT_EQ(openButton->size(), newButton->size());
    // The image is 15 high, so the button must have room for that and a line of text below it.
    EXPECT_GT(newButton->height(), 15 + QFontMetrics(newButton->font()).height());
    EXPECT_EQ(toolbar.iconSize(), QSize(16, 15));

    // The actions are the first button, the separator and the second button, so index 1 is the
    // separator.
    const QWidget* separator = toolbar.widgetForAction(toolbar.actions()[1]);
    const QSize size = toolbar.getSize();
    EXPECT_EQ(size.height(), newButton->height() + 4);
    EXPECT_EQ(size.width(), 2 * newButton->width() + separator->sizeHint().width());
}

TEST_F(ZRTrueColorToolBarTest, AWrapableToolbarBreaksAtItsRightmostSeparatorElseBeforeTheButtonThatDoesNotFit)
{
    struct Case {
        bool separator;  // one between the second and the third button
        std::vector<int> rows;  // the row of each of the five buttons
    };
    // The width holds four buttons in both cases. Without a separator only the fifth moves down;
    // with one, the break goes back to it and takes the third and fourth along.
    for (const Case& c : {Case{false, {0, 0, 0, 0, 1}}, Case{true, {0, 0, 1, 1, 1}}}) {
        ZRTrueColorToolBar bar;
        std::vector<QAction*> buttons;
        for (int i = 0; i < 5; ++i) {
            if (c.separator && i == 2)
                bar.addSeparator();
            buttons.push_back(bar.addAction(QString::number(i)));
        }
        ASSERT_TRUE(bar.loadTrueColorToolBar(16, normalStrip));
        bar.setWrapable(true);
        // Taken while the buttons fit in one row, to be compared with the height after wrapping.
        const int oneRow = bar.sizeHint().height();
        bar.resize(bar.sizeHint());
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // Room for the first four buttons, not the fifth.
        const int margin = bar.widgetForAction(buttons[0])->x();
        // Measured while the buttons still stand in one row. With the fourth button ending at
        // column 99 and a margin of 4, the width would be 99 + 1 + 4 = 104.
        const int width = bar.widgetForAction(buttons[3])->geometry().right() + 1 + margin;
        bar.resize(width, bar.heightForWidth(width));
        // The window may take its new size only after some events, and the positions read below
        // depend on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar.width() == width; }, 5000));
        int rowBottom[2] = {0, 0};
        std::set<int> rowTops[2];
        for (size_t i = 0; i < buttons.size(); ++i) {
            const QWidget* button = bar.widgetForAction(buttons[i]);
            EXPECT_TRUE(button->isVisible()) << i;
            EXPECT_TRUE(bar.rect().contains(button->geometry())) << i;
            // A set keeps each distinct top once, so a size of 1 below means that the buttons
            // expected in a row share the same y.
            rowTops[c.rows[i]].insert(button->y());
            rowBottom[c.rows[i]] = std::max(rowBottom[c.rows[i]], button->geometry().bottom());
        }
        const std::string where = c.separator ? "with a separator" : "without separators";
        ASSERT_EQ(rowTops[0].size(), 1u) << where;
        ASSERT_EQ(rowTops[1].size(), 1u) << where;
        EXPECT_EQ(*rowTops[0].begin(), margin) << where;
        // bottom() is the last line inside a button, so + 1 means that the second row follows the
        // first without a gap.
        EXPECT_EQ(*rowTops[1].begin(), rowBottom[0] + 1) << where;
        EXPECT_GT(bar.height(), oneRow) << where;
        EXPECT_EQ(bar.height(), bar.heightForWidth(width)) << where;
    }
}

} // namespace
