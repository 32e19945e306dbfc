// The small windows of the alarm and file field controls tell their field control what the user did.
#include "tests/dataview/FormTestSupport.h"

#include "dataview/DDButton.h"
#include "dataview/DDComboBox.h"
#include "dataview/DDDateTimeCtrl.h"
#include "dataview/DDStatic.h"
#include "dataview/DDToggleButton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace formtest {
namespace {

// A field control that records the calls of its windows.
class RecordingFieldCtrl : public FieldCtrl {
public:
    RecordingFieldCtrl() : FieldCtrl(Field(), nullptr, false) {}

    void createWindows() override {}
    void layoutWindows() override {}
    void destroyWindows() override {}
    void storeValue(bool) override {}
    void loadValue() override {}
    QWidget* getFocusWindow() override { return nullptr; }
    void draw(QPainter&, const int&) override {}

    // Each notice is kept as its kind and the window that sent it, so one comparison in a test
    // checks both, and the size of the list shows whether it was told more than once.
    void onButtonClicked(QWidget* window) override { calls.push_back({"button", window}); }
    void onSelectionChanged(QWidget* window) override { calls.push_back({"selection", window}); }
    void onDateTimeChanged(QWidget* window) override { calls.push_back({"datetime", window}); }
    // The entry carries 34071 as its data; the caption's test expects the same number back in
    // onContextMenuCommand when the entry is chosen.
    void appendContextMenu(QMenu& menu) override { menu.addAction(QStringLiteral("Open"))->setData(34071); }
    void onContextMenuCommand(int command) override { commands.push_back(command); }

    std::vector<std::pair<std::string, QWidget*>> calls;
    std::vector<int> commands;
};

class DDControlsTest : public FormTest {
protected:
    // Call it after the controls are made: Qt shows a parent's existing children with it, but not
    // those added later. Waiting for activation matters because keyboard focus needs an active
    // window.
    void showWindow()
    {
        form.resize(300, 200);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Declared before the form so that it is destroyed after it: the form's child controls, which
    // were given a pointer to this owner, go first.
    RecordingFieldCtrl owner;
    QWidget form;
};

TEST_F(DDControlsTest, TheUsersChoiceInTheComboBoxIsToldButNotTheOwnersOwn)
{
    auto* combo = new dataview::DDComboBox(&owner, &form);
    combo->addItems({QStringLiteral("Once"), QStringLiteral("Daily")});
    showWindow();
    combo->setCurrentIndex(0);
    EXPECT_TRUE(owner.calls.empty());
    combo->setFocus();
    // The combo box stands at index 0, so Down moves it to "Daily", a real change made by the
    // user's key.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0], (std::pair<std::string, QWidget*>{"selection", combo}));
}

TEST_F(DDControlsTest, ButtonsTellTheirClickAndTheToggleButtonHasSwitchedByThen)
{
    auto* active = new dataview::DDButton(&owner, QStringLiteral("Is active"), &form);
    auto* monday = new dataview::DDToggleButton(&owner, &form);
    monday->setGeometry(0, 40, 30, 20);
    showWindow();
    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_TRUE(active->isChecked());
    bool stateSeen = false;
    // Drops the notice of the first button, so that the count of one below is the toggle button's
    // alone.
    owner.calls.clear();
    // Reads the state while the click is being signalled. It starts as false, so the last check
    // fails both if the button switches later and if no signal comes.
    QObject::connect(monday, &QAbstractButton::clicked, [&] { stateSeen = monday->getCheck(); });
    QTest::mouseClick(monday, Qt::LeftButton);
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0], (std::pair<std::string, QWidget*>{"button", monday}));
    EXPECT_TRUE(stateSeen);
}

TEST_F(DDControlsTest, ATimeFromTheListIsToldOnceTheListHasClosed)
{
    auto* ctrl = new dataview::DDDateTimeCtrl(&owner, L"d.m.Y", L"H:i", L' ');
    ctrl->create(&form, QRect(0, 0, 220, 22));
    showWindow();
    QTest::keyClicks(ctrl->findChild<QLineEdit*>(), QStringLiteral("1"));
    ASSERT_FALSE(owner.calls.empty());
    EXPECT_EQ(owner.calls.back(), (std::pair<std::string, QWidget*>{"datetime", ctrl}));

    // Typing has already left notices here; without clearing them, both the wait and the flag
    // below would be satisfied by old ones.
    owner.calls.clear();
    auto* combo = ctrl->findChild<QComboBox*>();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 10000));
    // Row 40 is 10:00 in a list of quarter hours from midnight: 40 x 15 = 600 minutes.
    const QModelIndex index = list->model()->index(40, 0);
    // The click goes to the row's place in the viewport, so the row must be scrolled into view
    // first.
    list->scrollTo(index);
    bool listOpenWhenTold = false;
    // Runs at the moment the list reports its closing: a notice already recorded by then would
    // have come too early.
    QObject::connect(ctrl, &dataview::DDDateTimeCtrl::timeListClosed, [&] { listOpenWhenTold = !owner.calls.empty(); });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.calls.empty(); }, 10000));
    EXPECT_FALSE(listOpenWhenTold) << "told after the list closed, not while it was open";
    EXPECT_EQ(owner.calls.back(), (std::pair<std::string, QWidget*>{"datetime", ctrl}));
    // The H:i part is the last five characters; the date in front of it is left unchecked.
    EXPECT_EQ(ctrl->getWindowText().substr(ctrl->getWindowText().size() - 5), L"10:00");
}

TEST_F(DDControlsTest, TheCaptionSelectsThroughTheFormAndItsRightPressOpensTheFieldsMenu)
{
    auto* caption = new dataview::DDStatic(&owner, &form);
    caption->setText(QStringLiteral("report.txt"));
    caption->setGeometry(40, 50, 100, 20);
    showWindow();

    struct PressSpy : QObject {
        std::vector<QPoint> presses;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                presses.push_back(static_cast<QMouseEvent*>(event)->position().toPoint());
            // False lets the press go on to the form, so the spy only watches.
            return false;
        }
    } spy;
    form.installEventFilter(&spy);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(5, 6));
    // The form gets the press in its own coordinates: 40 + 5 and 50 + 6.
    EXPECT_EQ(spy.presses, std::vector<QPoint>{QPoint(45, 56)});

    // The menu's first entry chosen, then the menu left with Escape.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Scheduled before the right click, because the menu holds up that call until it closes;
        // the timer fires while the menu is open.
        QTimer::singleShot(50, [key] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // A freshly opened menu has no current entry, so Down must highlight the first one
            // before Return can choose it.
            if (key == Qt::Key_Return)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, key);
        });
        QTest::mouseClick(caption, Qt::RightButton, {}, QPoint(5, 6));
    }
    // Leaving the menu with Escape still reports a command, namely 0.
    EXPECT_EQ(owner.commands, (std::vector<int>{34071, 0}));
    // One left press and two right presses.
    EXPECT_EQ(spy.presses.size(), 3u) << "a right press selects the field first";
}

} // namespace
} // namespace formtest
