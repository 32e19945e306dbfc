// The real main window, started as the program starts it on a database file, used as a user would: the
// toolbar's buttons, the status bar's calendar, the about box from the Help menu and the designer's toolbar in
// a narrow window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <set>

#include "dataengine/AppSettings.h"
#include "dataengine/Data.h"
#include "edit_mode/EditSplitterWnd.h"
#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "shell/BrindleApp.h"
#include "shell/CAboutDlg.h"
#include "shell/MainFrame.h"
#include "shell/StatusBar.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ToolBarButton.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZRDateTimeCtrlCalendar.h"
#include "zrgui/ZRHyperLink.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/ZRUrlOpener.h"

using fwktest::whenModal;

namespace {

namespace fs = std::filesystem;

// Runs one window through a single session in which each stage starts from the state the last one
// left: a stored path opens at start in preview mode, the calendar comes and goes, the about box
// is answered, then the designer opens a form and the window exits. The steps therefore cannot be
// reordered freely. Results that arrive through the event loop are polled with a time limit, and
// handlers for modal boxes are set before the input that brings the box up.
constexpr int MODE_PREVIEW = 120;
constexpr int MODE_DESIGN = 121;

// While installed, it notes a link's target in a list and reports success, so the test can check
// the address without a browser starting.
class RecordingOpener : public zrgui::ZRUrlOpener {
public:
    int open(const QString& target) override
    {
        opened << target;
        return OPEN_SUCCEEDED;
    }
    QStringList opened;
};

TEST(MainWindowTools, AUserWorksWithTheToolbarTheCalendarTheAboutBoxAndTheDesignerInANarrowWindow)
{
    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Notes.fwx");
    shelltest::createDatabase(path);
    // The last database used opens at start.
    fs::remove(fs::path(app.getSettingsPath()));
    app.getSettings() = dataengine::AppSettings();
    // Filled after the reset above, which would replace the list, and before initInstance, which
    // opens the database from it.
    app.getSettings().database_paths = {path};
    ASSERT_TRUE(app.initInstance());
    // The pointer turns null when the window is destroyed; the last wait of the test depends on
    // that.
    QPointer<MainFrame> frame = app.getMainWindow();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.isOpen() && frame->getMode() == MODE_PREVIEW; }, 10000));
    frame->resize(1000, 640);

    // The toolbar: the program's own pictures, greyed where a command cannot be used now.
    auto* toolBar = frame->findChild<zrgui::ZRTrueColorToolBar*>(QStringLiteral("standardToolBar"));
    ASSERT_NE(toolBar, nullptr);
    QToolButton* design = fwktest::toolButton(*toolBar, QStringLiteral("Design"));
    QToolButton* preview = fwktest::toolButton(*toolBar, QStringLiteral("Preview"));
    ASSERT_TRUE(design && preview);
    // The states are waited for, as they can lag behind the mode change: in preview mode Design
    // can be pressed and Preview cannot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return design->isEnabled() && !preview->isEnabled(); }, 5000));
    fwktest::grabWidget(*toolBar, QStringLiteral("main_toolbar"));

    // A double click on the date opens the calendar; Escape closes it and the program goes on.
    auto* statusBar = qobject_cast<StatusBar*>(frame->statusBar());
    ASSERT_NE(statusBar, nullptr);
    // The date pane is taken as the first label directly under the status bar, so a label created
    // before it there would be picked instead.
    QWidget* datePane = statusBar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).at(0);
    QTest::mouseDClick(datePane, Qt::LeftButton);
    QPointer<zrgui::ZRDateTimeCtrlCalendar> calendar = statusBar->calendar();
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isVisible());
    // The key goes to the window handle, not the widget, so Qt chooses the receiver as it does for
    // a real key press.
    QTest::keyClick(calendar->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calendar.isNull(); }, 5000));
    EXPECT_EQ(statusBar->calendar(), nullptr);
    ASSERT_TRUE(frame);

    // Help, About: the about box, whose link opens the maker's site.
    RecordingOpener opener;
    zrgui::ZRUrlOpener::install(&opener);
    QString caption;
    auto about = whenModal<CAboutDlg>([&](CAboutDlg* dialog) {
        caption = dialog->windowTitle();
        auto* link = dialog->findChild<zrgui::ZRHyperLink*>();
        if (link == nullptr) {
            // A missing link is recorded without leaving the handler, so OK is still clicked below
            // and the modal box cannot hold up the test.
            ADD_FAILURE() << "the about box has no link";
        } else {
            QTest::mouseClick(link, Qt::LeftButton);
        }
        fwktest::grabWidget(*dialog, QStringLiteral("main_window_about"));
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    // The menu is found by position, the fourth title; a menu inserted before it would shift the
    // index.
    QMenu* help = frame->menuBar()->actions()[3]->menu();
    QTest::keyClick(frame, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 10000));
    QTest::keyClick(help, Qt::Key_A);
    // Both conditions count: the handler has run, and the box it answered has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *about && QApplication::activeModalWidget() == nullptr; }, 10000));
    zrgui::ZRUrlOpener::install(nullptr);
    EXPECT_EQ(caption, QStringLiteral("About Fernwick"));
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("https://www.varnel.com/")});

    // Design on the toolbar; a form opened in a window 700 pixels wide: its toolbar wraps, every button shows.
    QTest::mouseClick(design, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->getMode() == MODE_DESIGN; }, 5000));
    // The unchecked cast relies on the wait above, since the mode view is the designer's splitter
    // only in design mode.
    auto* designer = static_cast<edit_mode::EditSplitterWnd*>(frame->getModeView());
    edit_mode::EditView& view = *designer->getLeftPane();
    edit_mode::EntityDefsList& forms = *view.getFormsList();
    // The list may fill after the mode changes, and the row's rectangle below needs the row to
    // exist.
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms.getRowCount() == 2; }, 5000));
    const QRect firstRow = forms.visualRect(forms.model()->index(0, 0));
    QTest::mouseClick(forms.viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(forms.viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isFormShown(); }, 5000));
    frame->resize(700, 640);
    zrgui::ZRTrueColorToolBar& designerBar = *view.getDesignerToolBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->width() == 700; }, 5000));
    // Collects the distinct top edges of the buttons: tops of 2, 2 and 28 leave two entries, which
    // means two rows.
    std::set<int> rows;
    for (QAction* action : designerBar.actions()) {
        if (action->isSeparator())
            continue;
        QWidget* button = designerBar.widgetForAction(action);
        EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
        // The whole button must lie inside the bar: one 24 pixels wide starting at 690 would stick
        // out of a bar 700 wide.
        EXPECT_TRUE(designerBar.rect().contains(button->geometry())) << action->text().toStdString();
        rows.insert(button->y());
    }
    EXPECT_GE(rows.size(), 2u);
    fwktest::grabWidget(*frame, QStringLiteral("main_window_designer_700"));

    // Exit on the toolbar, Yes: the window goes.
    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    // The Yes has to be arranged before this click, because the question comes up in response to
    // it.
    QTest::mouseClick(fwktest::toolButton(*toolBar, QStringLiteral("Exit")), Qt::LeftButton);
    EXPECT_EQ(leave->text, QStringLiteral("Do you want to exit?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 10000));
    EXPECT_FALSE(data.isOpen());
}

} // namespace
