/*
 * Checks a combo box whose list items can be ticked: the text it shows, how mouse and keyboard act
 * on the open list, and where and how high that list opens. The fixture supplies a shown window
 * with three items, and its clicks pass through the popup's window handle. The screen test builds
 * its own windows at nine positions, while the height test calls a static function with plain
 * numbers and needs no window.
 */
#include "zrgui/listctrl/ZRCheckComboBox.h"

#include "tests/support/GuiTestApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zrlistctrl::ZRCheckComboBox;

// Sets the default locale for one test.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Restores the locale that was the default before, so that scopes can nest: when the German
    // one ends, the English one is in force again.
    ~ScopedLocale() { QLocale::setDefault(m_Old); }

private:
    // Default-constructed, hence a copy of the current default locale. Members are initialised
    // before the constructor's body runs, so this is the old value, not the new one.
    QLocale m_Old;
};

class CheckComboBox : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        window.resize(240, 60);
        combo = new ZRCheckComboBox(&window);
        combo->setGeometry(10, 10, 160, 24);
        combo->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // In viewport coordinates. The view must be laid out for the rectangle to mean anything, so
    // clicks come after the popup is shown.
    QPoint itemCentre(int row) const { return combo->view()->visualRect(combo->model()->index(row, 0)).center(); }
    // A click through the window system on the open list, as the user gives it.
    void clickItem(int row)
    {
        QWidget* viewport = combo->view()->viewport();
        QWidget* popup = viewport->window();
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, viewport->mapTo(popup, itemCentre(row)));
    }

    QWidget window;
    // Owned by the window, which deletes it at the end of the test.
    ZRCheckComboBox* combo = nullptr;
};

TEST_F(CheckComboBox, ShowsTheCheckedItemsJoinedByTheListSeparator)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(combo->getDisplayText(), QString());
    combo->SetCheck(1, 1);
    combo->SetCheck(2, 1);
    EXPECT_EQ(combo->GetCheck(0), 0);
    EXPECT_EQ(combo->GetCheck(2), 1);
    // Only rows 0 to 2 exist; a row past the end reads as unchecked.
    EXPECT_EQ(combo->GetCheck(7), 0);
    EXPECT_EQ(combo->getDisplayText(), QStringLiteral("Green, Blue"));
    EXPECT_EQ(combo->getDisplayText().size(), 11);
    {
        ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        // The text is built from the default locale at the time of the call, so the same two
        // checks now show a semicolon without being set again.
        EXPECT_EQ(combo->getDisplayText(), QStringLiteral("Green; Blue"));
    }
    combo->SelectAll(0);
    EXPECT_EQ(combo->getDisplayText(), QString());
    combo->SelectAll(1);
    EXPECT_EQ(combo->getDisplayText(), QStringLiteral("Red, Green, Blue"));

    const QImage grab = fwktest::grabWidget(window, QStringLiteral("check_combo_closed"));
    EXPECT_FALSE(grab.isNull());
}

TEST_F(CheckComboBox, AClickTogglesTheItemAndTheListStaysOpen)
{
    QSignalSpy toggled(combo, &ZRCheckComboBox::checkToggled);
    // Remembered to prove at the end that ticking items and pressing Enter leave the combo's own
    // selection alone.
    const int selected = combo->currentIndex();
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));

    clickItem(1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(combo->GetCheck(1), 1);
    // Item 1 is ticked, then item 2, then item 1 again. That leaves only item 2 ticked, with three
    // signals carrying the rows 1, 2 and 1.
    clickItem(2);
    clickItem(1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(combo->GetCheck(1), 0);
    EXPECT_EQ(combo->GetCheck(2), 1);
    ASSERT_EQ(toggled.count(), 3);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), 1);
    EXPECT_EQ(toggled.at(1).at(0).toInt(), 2);

    // Below the last item nothing toggles.
    QWidget* viewport = combo->view()->viewport();
    // Only possible when the list has blank space under its last row; without it, the click would
    // land on an item.
    if (itemCentre(2).y() + 40 < viewport->height()) {
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                          viewport->mapTo(popup, QPoint(10, viewport->height() - 2)));
        EXPECT_EQ(toggled.count(), 3);
    }

    // Space toggles the item under the list's cursor.
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));
    QTest::keyClick(combo->view(), Qt::Key_Space);
    EXPECT_EQ(combo->GetCheck(0), 1);
    EXPECT_TRUE(popup->isVisible());
    fwktest::grabWidget(*popup, QStringLiteral("check_combo_open"));

    // Enter closes the list without choosing the item under its cursor.
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(combo->currentIndex(), selected);
    // Red was ticked by Space and Blue by the second click. Enter on Blue's row has not unticked
    // it.
    EXPECT_EQ(combo->getDisplayText(), QStringLiteral("Red, Blue"));
}

TEST(CheckComboBoxOnScreen, TheOpenListStaysOnTheScreenWhereverTheComboIs)
{
    // No fixture here, so the application must be set up before the screen can be queried.
    fwktest::guiTestApp();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList names;
    for (int i = 1; i <= 60; ++i)
        names << QStringLiteral("A category with a rather long name, number %1").arg(i);
    for (const int across : {0, 1, 2}) {
        for (const int down : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << across << "," << down);
            QWidget window;
            // Without a frame the window's geometry is exactly the combo's place, so the combo can
            // touch the screen's edges.
            window.setWindowFlags(Qt::FramelessWindowHint);
            auto* combo = new ZRCheckComboBox(&window);
            combo->setGeometry(0, 0, 120, 24);
            combo->addItems(names);
            QRect place(QPoint(), combo->size());
            // Steps of half the free width: left edge, middle, right edge. With a 1000 pixel
            // screen and a combo of 120, the offsets are 0, 440 and 880. The line for the top
            // works the same way.
            place.moveLeft(screen.left() + (screen.width() - place.width()) * across / 2);
            place.moveTop(screen.top() + (screen.height() - place.height()) * down / 2);
            window.setGeometry(place);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
            QWidget* popup = combo->view()->window();
            // Waits up to five seconds, since the popup need not be visible as soon as the click
            // returns.
            ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
            EXPECT_TRUE(screen.contains(popup->geometry())) << popup->geometry().x() << "," << popup->geometry().y()
                                                            << " " << popup->width() << "x" << popup->height();
            // The longest name shows whole.
            EXPECT_GE(combo->view()->viewport()->width(), combo->view()->fontMetrics().horizontalAdvance(names.last()));
            if (across == 2 && down == 2)
                fwktest::grabWidget(*popup, QStringLiteral("check_combo_bottom_right"));
            combo->hidePopup();
        }
    }
}

TEST(CheckComboBoxDropHeight, TwoRowsMoreThanTheItemsWhereTheScreenHasRoom)
{
    struct Case {
        int itemCount, top, bottom, screen, expected;
    };
    // The wanted height is the item count plus two rows, at least four, at 16 pixels each. If
    // neither side has room, the larger side decides, cut to whole rows. For a top of 100, 768 -
    // 124 = 644 pixels lie below, which hold 40 rows or 640. For a top of 700, the 700 pixels
    // above hold 43 rows or 688.
    const Case cases[] = {
        {3, 10, 34, 768, 80},     // near the top, room below: 5 x 16
        {3, 400, 424, 768, 80},   // room both ways
        {1, 400, 424, 768, 64},   // fewer than three items: 4 rows
        {0, 400, 424, 768, 64},
        {60, 100, 124, 768, 640}, // 62 rows wanted; 40 fit below
        {60, 700, 724, 768, 688}, // 43 rows fit above
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRCheckComboBox::dropHeight(16, c.itemCount, c.top, c.bottom, c.screen), c.expected)
            << c.itemCount << " items at " << c.top;
}

} // namespace
