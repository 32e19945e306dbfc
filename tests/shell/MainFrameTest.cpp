/*
 * Drives a real MainFrame with fakes behind it for the data, the tray, the mode view and the
 * application target, and checks what the user would see and which commands arrive where. The
 * fixture resets the shared settings and builds a created but not yet started frame, and a test
 * calls onStartup() itself when it needs the running window. Tests then change the fake data, send
 * a command, message or key, and read the result from the frame or from what the fakes recorded.
 * Posted messages, timers and delayed deletion need the event loop, so those checks wait before
 * they look. One test exercises the placement clamping alone, with no frame.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <sys/stat.h>

#include <filesystem>

#include "dataengine/AppServices.h"
#include "platform/Clock.h"
#include "platform/ProfileStore.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "shell/BlankView.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/WindowPlacement.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRTrueColorToolBar.h"

using namespace shellcmd;
using namespace shelltest;
using fwktest::answerNextBox;
using zrplatform::UINT;

namespace {

// Has to be the key under which the frame itself keeps its placement, otherwise the restore tests
// would write a value that the frame never reads.
const std::wstring PLACEMENT_KEY = L"Software\\Varnel\\Fernwick\\MainFrame";

// Call it before onStartup(). The tests use it on a frame that is already created, so the
// placement is picked up at start and not in create().
void writePlacement(zrplatform::ProfileStore& profile, const QRect& rect)
{
    WindowPlacement(rect).write(profile, PLACEMENT_KEY);
}

// Reads the store afresh on each call, so it can be polled until a delayed write by the frame has
// arrived.
QRect storedPlacement(const zrplatform::ProfileStore& profile)
{
    return WindowPlacement::read(profile, PLACEMENT_KEY).rect();
}

// The application's end of the command chain: it handles Exit.
class FakeApplication : public zrplatform::CommandTarget {
public:
    bool onCommand(UINT id) override
    {
        // Recorded before the decision, so ids that this target refuses are listed too.
        commands.push_back(id);
        return id == ID_APP_EXIT;
    }
    // Claims Exit without touching the state. Exit being disabled during a save is therefore the
    // frame's doing and not this fake's.
    bool onUpdateCommand(UINT id, zrplatform::CommandState&) override { return id == ID_APP_EXIT; }
    std::vector<UINT> commands;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are one object shared by the whole test program. Resetting them keeps
        // autosave or recent paths from leaking into the next test, and doing it before the frame
        // is built makes the recent menu start with its "(empty)" item.
        dataengine::getSettings() = dataengine::AppSettings();
        makeFrame(true);
    }
    void TearDown() override
    {
        // A window that closed for good has already deleted itself. The QPointer is null then, and
        // deleting null does nothing.
        delete m_pFrame.data();
        // The clock source is global, so a fixed time set by one test must not outlive it.
        zrplatform::Clock::setSource(nullptr);
    }

    // SetUp() calls this, and a test may call it again to get a fresh frame or one without a tray.
    // The profile, the data and the settings are kept across such a call, only the frame and its
    // tray are new. The ASSERT leaves just this function, so the view factory is not installed
    // when create() fails.
    void makeFrame(bool trayAvailable)
    {
        // The old frame goes first, so two frames never share the same data and profile.
        delete m_pFrame.data();
        auto tray = std::make_unique<FakeTray>(trayAvailable);
        // Taken before the move because the frame owns the tray afterwards. The raw pointer is
        // good only as long as that frame lives.
        m_pTray = tray.get();
        m_pFrame = new MainFrame(m_Data, std::move(tray), m_Profile);
        m_pFrame->setApplicationTarget(&m_Application);
        ASSERT_TRUE(m_pFrame->create());
        // The frame calls this for each mode view it needs, so m_pView follows the newest view and
        // changes on a mode switch. A test that still needs the earlier one must keep its own
        // pointer.
        m_pFrame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
            // A non-zero m_nFactoryMode overrides the requested mode. With MODE_DESIGN set,
            // showPreviewMode() yields a design view, which spares a test the switch through a
            // command.
            m_pView = new RecordingModeView(parent, m_nFactoryMode ? m_nFactoryMode : mode);
            return m_pView;
        });
    }

    MainFrame& frame() { return *m_pFrame; }
    // Shows the preview mode the way a loaded database does.
    RecordingModeView& showPreview()
    {
        frame().showPreviewMode();
        // Filled in by the factory during the call above, so it must not be read before that call.
        return *m_pView;
    }

    FakeFrameData m_Data;
    FakeApplication m_Application;
    // Declared before the profile because the profile's path is built from it, and destroyed after
    // it for the same reason.
    fwktest::TemporaryFolder m_Folder;
    zrplatform::ProfileStore m_Profile{m_Folder.wide("profile")};
    // Clears itself when the window is deleted, which is how a test can tell that closing really
    // destroyed the frame.
    QPointer<MainFrame> m_pFrame;
    FakeTray* m_pTray = nullptr;
    RecordingModeView* m_pView = nullptr;
    // Zero means that the view gets the mode the frame asked for.
    int m_nFactoryMode = 0;
};

// Each menu item as "path text=id", separators as "path ---", submenus as "path text >".
QStringList describeMenu(const QList<QAction*>& actions, const QString& path)
{
    // Walks depth first and puts the line of a submenu before its contents, giving one flat list.
    // Inside "&Database/", the Export submenu yields "&Database/Export >" and then
    // "&Database/Export/CSV=34062". An action without an id in its data would show as "=0".
    QStringList lines;
    for (QAction* action : actions) {
        if (action->isSeparator())
            lines << path + QStringLiteral("---");
        else if (action->menu())
            lines << path + action->text() + QStringLiteral(" >")
                  << describeMenu(action->menu()->actions(), path + action->text() + QStringLiteral("/"));
        else
            lines << path + action->text() + QStringLiteral("=") + QString::number(action->data().toUInt());
    }
    return lines;
}

TEST_F(MainFrameTest, MenuBarHoldsTheCommandsTextsAndSeparators)
{
    // The whole list is compared at once, so a changed order, text, shortcut or id fails the test.
    // The shortcut is the part of the text after the tab.
    const QStringList expected = {
        "&Database >",
        "&Database/New\tCtrl+Shift+N=57600",
        "&Database/Open\tCtrl+O=57601",
        "&Database/Close\tCtrl+E=57602",
        "&Database/---",
        "&Database/Print preview=34059",
        "&Database/Printer settings=34060",
        "&Database/---",
        "&Database/Export >",
        "&Database/Export/CSV=34062",
        "&Database/Export/File(s)=34074",
        "&Database/---",
        "&Database/Properties\tAlt+Enter=33904",
        "&Database/&Recent databases >",
        "&Database/&Recent databases/(empty)=33934",
        "&Database/---",
        "&Database/E&xit\tAlt+X=57665",
        "&Edit >",
        "&Edit/Undo=57643",
        "&Edit/Redo=57644",
        "&View >",
        "&View/&Toolbar=59392",
        "&View/&Status Bar=59393",
        "&View/---",
        "&View/Design View\tCtrl+D=32777",
        "&View/Preview View\tCtrl+P=32778",
        "&View/---",
        "&View/Settings\tCtrl+Shift+S=33901",
        "&Help >",
        "&Help/Help\tF1=57670",
        "&Help/---",
        "&Help/Visit Varnel=34051",
        "&Help/---",
        "&Help/&About...=57664",
    };
    EXPECT_EQ(describeMenu(frame().menuBar()->actions(), QString()), expected);
}

TEST_F(MainFrameTest, ToolbarButtonsInOrderWithTheirNamesUnderTheProgramsOwnPictures)
{
    auto* toolBar = frame().findChild<zrgui::ZRTrueColorToolBar*>(QStringLiteral("standardToolBar"));
    ASSERT_NE(toolBar, nullptr);
    // A button shares its id with the menu item that does the same, as New does with 57600. Save
    // has no menu item and appears only here.
    const QStringList expected = {"New=57600",      "Open=57601", "---",           "Preview=32778",
                                  "Design=32777",   "---",        "Save=33906",    "---",
                                  "Database=33904", "Settings=33901", "Help=57670", "---", "Exit=57665"};
    EXPECT_EQ(describeMenu(toolBar->actions(), QString()), expected);

    // Each button shows its own 32-pixel picture of the normal strip, and of the greyed strip when disabled;
    // the colour of a strip's bottom-left pixel is transparent.
    const auto strip = [](unsigned id) {
        // Converted to a format with alpha, so that the raw value written below can make a pixel
        // transparent.
        QImage image = zrgui::ZRResources::loadBitmap(id).convertToFormat(QImage::Format_ARGB32);
        // Read before the loop, because the loop clears this very pixel too. The mask drops alpha,
        // so only the colour is compared.
        const QRgb transparent = image.pixel(0, image.height() - 1) & RGB_MASK;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & RGB_MASK) == transparent)
                    image.setPixel(x, y, 0);
        return image;
    };
    const QImage normal = strip(142);
    const QImage disabled = strip(147);
    // Nine pictures of 32 pixels side by side, 288 by 32.
    ASSERT_EQ(normal.size(), QSize(9 * 32, 32));
    ASSERT_EQ(disabled.size(), normal.size());
    int index = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        // Only buttons advance the index, since separators have no picture in the strip. Preview
        // is the fourth action but the third button, so its picture starts at 2 * 32 = 64. The
        // increment happens here, so the failure messages below count buttons from 1.
        const QRect picture(index++ * 32, 0, 32, 32);
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << index;
        EXPECT_EQ(button->iconSize(), QSize(32, 32)) << index;
        const auto shown = [&](QIcon::Mode mode) {
            // A pixel ratio of 1.0 keeps the result at 32 by 32 on a high-density screen too, so
            // it can be compared pixel by pixel.
            return button->icon().pixmap(QSize(32, 32), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        EXPECT_EQ(shown(QIcon::Normal), normal.copy(picture)) << index;
        EXPECT_EQ(shown(QIcon::Disabled), disabled.copy(picture)) << index;
        EXPECT_NE(shown(QIcon::Normal), shown(QIcon::Disabled)) << index;
    }
    // As many buttons as pictures, so no picture of the strip is left over.
    EXPECT_EQ(index, 9);
}

TEST_F(MainFrameTest, TitleNamesTheDatabaseAndModeAndTheTrayTipIsCut)
{
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Fernwick [no database]"));

    m_Data.open = true;
    // The title keeps just the file name, without folder and extension. Sixty letters are enough
    // to overrun the tip but not the title.
    m_Data.path = L"/data/" + std::wstring(60, L'x') + L".fwx";
    showPreview();
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Fernwick - %1 [preview]").arg(QString(60, 'x')));
    const QString tip = frame().trayTip();
    EXPECT_EQ(tip.size(), MainFrame::TRAY_TIP_LENGTH);
    // "Fernwick - " takes 11 characters, so 52 of the 60 letters fit into the 63 of the tip. The
    // mode is not part of it.
    EXPECT_EQ(tip, QStringLiteral("Fernwick - ") + QString(52, 'x'));

    // No notification follows the change: trayTip() works out the text from the data each time it
    // is called.
    m_Data.path = L"/data/short.fwx";
    EXPECT_EQ(frame().trayTip(), QStringLiteral("Fernwick - short"));
}

TEST_F(MainFrameTest, RecentMenuShowsADisabledEmptyItemOrThePathsNewestFirst)
{
    // Searches the first menu again on every call, so no pointer is held across
    // updateRecentMenu(), which may rebuild the items.
    auto recentMenu = [this] {
        for (QAction* action : frame().menuBar()->actions()[0]->menu()->actions())
            if (action->menu() && action->text() == QStringLiteral("&Recent databases"))
                return action->menu();
        return static_cast<QMenu*>(nullptr);
    };
    ASSERT_NE(recentMenu(), nullptr);
    ASSERT_EQ(recentMenu()->actions().size(), 1);
    EXPECT_EQ(recentMenu()->actions()[0]->text(), QStringLiteral("(empty)"));
    EXPECT_FALSE(recentMenu()->actions()[0]->isEnabled());

    // The list is already newest first and the menu keeps its order. Ids count up from 33935,
    // right after the 33934 of the "(empty)" item.
    dataengine::getSettings().database_paths = {L"/d/new.fwx", L"/d/old.fwx"};
    frame().updateRecentMenu();
    EXPECT_EQ(describeMenu(recentMenu()->actions(), QString()),
              (QStringList{"/d/new.fwx=33935", "/d/old.fwx=33936"}));

    dataengine::getSettings().database_paths.clear();
    frame().updateRecentMenu();
    EXPECT_EQ(describeMenu(recentMenu()->actions(), QString()), (QStringList{"(empty)=33934"}));
}

// The commands whose handlers come with later work stay disabled in every state.
const UINT LATER_COMMANDS[] = {ID_FILE_NEW,        ID_FILE_OPEN,         ID_FILE_CLOSE,   ID_SAVE,
                               ID_PRINT_PREVIEW,   ID_PRINTER_SETTINGS,  ID_EXPORT_CSV,   ID_EXPORT_FILES,
                               ID_RECENT_EMPTY,
                               ID_EDIT_UNDO,       ID_EDIT_REDO};

TEST_F(MainFrameTest, CommandStatesFollowTheDatabaseTheWorkerAndTheMode)
{
    // The loops below combine two database states, three worker states, three modes and two form
    // states, 36 cases in all. None of the expectations uses formShown, so a shown form must not
    // change these commands.
    struct Worker {
        const char* name;
        bool loading;
        bool saving;
    };
    const Worker workers[] = {{"idle", false, false}, {"loading", true, false}, {"saving", false, true}};
    // Includes Exit, which the application at the far end of the chain handles, to show that even
    // such a command passes the mode view first.
    const UINT asked[] = {ID_APP_EXIT, ID_DESIGN_VIEW, ID_PREVIEW_VIEW, ID_NEW_ITEM, ID_HELP, ID_VISIT};
    bool checkedAnyExit = false;
    for (bool open : {false, true}) {
        for (const Worker& worker : workers) {
            for (int mode : {0, MODE_PREVIEW, MODE_DESIGN}) {
                for (bool formShown : {false, true}) {
                    const std::string where = std::string(open ? "open " : "closed ") + worker.name + " mode " +
                                              std::to_string(mode) + (formShown ? " form" : "");
                    m_Data.open = open;
                    m_Data.loading = worker.loading;
                    m_Data.saving = worker.saving;
                    // Starts each case without a mode view, which is what mode 0 stands for. On
                    // the first pass there is none, and deleting null is harmless.
                    delete frame().getModeView();
                    RecordingModeView* view = nullptr;
                    if (mode) {
                        // The frame is only asked for a preview, so this is what makes the design
                        // cases get a design view.
                        m_nFactoryMode = mode;
                        view = &showPreview();
                        view->formShown = formShown;
                    }
                    const bool running = worker.loading || worker.saving;
                    // Loading does not block Exit, only saving does. The two view commands below
                    // are blocked by either worker.
                    EXPECT_EQ(frame().commandState(ID_APP_EXIT).enabled, !worker.saving) << where;
                    EXPECT_EQ(frame().commandState(ID_DESIGN_VIEW).enabled, mode == MODE_PREVIEW && !running)
                        << where;
                    EXPECT_EQ(frame().commandState(ID_PREVIEW_VIEW).enabled, mode == MODE_DESIGN && !running)
                        << where;
                    EXPECT_TRUE(frame().commandState(ID_NEW_ITEM).enabled) << where;
                    EXPECT_TRUE(frame().commandState(ID_HELP).enabled) << where;
                    EXPECT_TRUE(frame().commandState(ID_SETTINGS).enabled) << where;
                    EXPECT_EQ(frame().commandState(ID_DATABASE_PROPERTIES).enabled, open && !running) << where;
                    for (UINT id : LATER_COMMANDS)
                        EXPECT_FALSE(frame().commandState(id).enabled) << where << " id " << id;
                    if (view) {
                        // The mode view was asked first for every command.
                        view->updates.clear();
                        for (UINT id : asked)
                            frame().commandState(id);
                        // The checks above already asked the view, hence the clearing. Equality
                        // also demands that the view is asked exactly once per command and in
                        // order.
                        EXPECT_EQ(view->updates, std::vector<UINT>(std::begin(asked), std::end(asked))) << where;
                    }
                    checkedAnyExit = true;
                }
            }
        }
    }
    EXPECT_TRUE(checkedAnyExit);
    delete frame().getModeView();
}

TEST_F(MainFrameTest, TheWindowShowsTheWaitCursorWhileAWorkerHoldsTheDatabase)
{
    frame().onStartup();
    struct Case {
        const char* name;
        // Points to the flag that the case raises, or is null when the idle state is the case
        // itself.
        bool FakeFrameData::*state;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {"idle", nullptr, Qt::ArrowCursor},
        {"loading", &FakeFrameData::loading, Qt::WaitCursor},
        {"saving", &FakeFrameData::saving, Qt::WaitCursor},
        {"sort/filter asked to stop", &FakeFrameData::sortFilterStopping, Qt::WaitCursor},
        {"sort/filter running", &FakeFrameData::sortFilterRunning, Qt::ArrowCursor},
        {"exporting", &FakeFrameData::exportRunning, Qt::WaitCursor},
    };
    for (const Case& c : cases) {
        if (c.state)
            m_Data.*c.state = true;
        // The window's cursor follows on its next tick.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame().cursor().shape() == c.cursor; }, 3000)) << c.name;
        // Lowered again so that cases do not add up. The running sort/filter case follows one with
        // the wait cursor, so it also shows that the arrow comes back.
        if (c.state)
            m_Data.*c.state = false;
    }
}

TEST_F(MainFrameTest, MenuActionsShowTheStatesAfterTheMenuOpens)
{
    m_nFactoryMode = MODE_PREVIEW;
    showPreview();
    // The third menu of the bar is View.
    QMenu* view = frame().menuBar()->actions()[2]->menu();
    // Runs the state update that opening the menu would cause, without a popup on the screen.
    emit view->aboutToShow();
    QStringList enabled;
    for (QAction* action : view->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    // In preview mode only the way to the other mode is open, so Design View is listed and Preview
    // View is not.
    EXPECT_EQ(enabled, (QStringList{"&Toolbar", "&Status Bar", "Design View\tCtrl+D", "Settings\tCtrl+Shift+S"}));
    EXPECT_TRUE(view->actions()[0]->isChecked() == frame().findChild<QToolBar*>()->isVisible());
}

TEST_F(MainFrameTest, APostedCommandIsCheckedAgainstItsStateWhenItRuns)
{
    RecordingModeView& view = showPreview();
    m_Data.saving = true;
    zrplatform::postMessage(frame().handle(), zrplatform::WM_COMMAND, ID_DESIGN_VIEW, 0);
    QCoreApplication::processEvents();
    // The command is only posted, so the event loop must get the chance to deliver it before its
    // absence means anything.
    QTest::qWait(20);
    EXPECT_EQ(frame().getModeView(), &view) << "disabled while saving: nothing happens";
    EXPECT_TRUE(view.commands.empty());

    m_Data.saving = false;
    zrplatform::postMessage(frame().handle(), zrplatform::WM_COMMAND, ID_DESIGN_VIEW, 0);
    QTest::qWait(20);
    ASSERT_NE(frame().getModeView(), nullptr);
    // The factory ran again for the switch, so m_pView is now the new view and no longer the one
    // in "view".
    EXPECT_EQ(m_pView->mode, MODE_DESIGN);
}

TEST_F(MainFrameTest, SwitchingModesAsksTheViewFirst)
{
    RecordingModeView& preview = showPreview();
    preview.mayClose = false;
    // executeCommand() runs the command before it returns, so no wait is needed here, unlike with
    // a posted command.
    frame().executeCommand(ID_DESIGN_VIEW);
    EXPECT_EQ(frame().getModeView(), &preview) << "the view refused to close";

    preview.mayClose = true;
    frame().executeCommand(ID_DESIGN_VIEW);
    // Keeps the design view, because the next successful switch makes m_pView point elsewhere.
    RecordingModeView* design = m_pView;
    ASSERT_EQ(frame().getModeView(), design);
    EXPECT_EQ(design->mode, MODE_DESIGN);
    // The fake has no path, so the name is empty and both spaces around it remain.
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Fernwick -  [design]"));

    design->mayClose = false;
    frame().executeCommand(ID_PREVIEW_VIEW);
    EXPECT_EQ(frame().getModeView(), design) << "the designer's edits are not dropped unasked";
    design->mayClose = true;
    frame().executeCommand(ID_PREVIEW_VIEW);
    EXPECT_EQ(m_pView->mode, MODE_PREVIEW);
}

TEST_F(MainFrameTest, WithATrayClosingHidesAndAClickShowsAgain)
{
    frame().onStartup();
    ASSERT_TRUE(frame().isVisible());
    // With a tray, minimising hides the window, so it offers no minimise button.
    EXPECT_FALSE(frame().windowFlags() & Qt::WindowMinimizeButtonHint);

    frame().close();
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(frame().isShown());
    EXPECT_TRUE(m_pTray->shown);
    EXPECT_EQ(m_pTray->tip, QStringLiteral("Fernwick - "));

    m_pTray->click();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_TRUE(frame().isShown());
    EXPECT_FALSE(m_pTray->shown);

    // Minimising can still be requested without the button, for instance by the window manager,
    // and must end in the same hidden state as closing.
    frame().setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(frame().isVisible()) << "minimising hides to the tray";
    EXPECT_TRUE(m_pTray->shown);
}

TEST_F(MainFrameTest, WithoutATrayClosingClosesTheWindow)
{
    // Replaces the frame from SetUp(), which had a tray.
    makeFrame(false);
    frame().onStartup();
    EXPECT_TRUE(frame().windowFlags() & Qt::WindowMinimizeButtonHint) << "nothing to hide to";

    // Must be armed before close(): the box is modal, and close() does not return until it is
    // answered.
    auto box = answerNextBox(QMessageBox::No);
    frame().close();
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->text, QStringLiteral("Do you want to exit?"));
    EXPECT_TRUE(frame().isVisible()) << "No keeps the window";

    box = answerNextBox(QMessageBox::Yes);
    QSignalSpy destroyed(m_pFrame.data(), &QObject::destroyed);
    frame().close();
    EXPECT_TRUE(box->shown);
    // The spy only counts signals that arrive during the wait, so this also requires that the
    // window is deleted after close() has returned and not inside it.
    EXPECT_TRUE(destroyed.wait(1000));
    EXPECT_TRUE(m_pFrame.isNull());
    EXPECT_FALSE(m_pTray == nullptr);
}

TEST_F(MainFrameTest, PlacementIsRestoredClampedAndWrittenOnceAMoveSettles)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    writePlacement(m_Profile, QRect(30, 40, 700, 450));
    frame().onStartup();
    QTest::qWait(50);
    EXPECT_EQ(frame().geometry(), QRect(30, 40, 700, 450));

    frame().move(60, 70);
    const QRect moved = frame().geometry();
    // The move alone writes nothing. The store still holds the old place until the window has
    // rested, and the next check waits for that.
    EXPECT_NE(storedPlacement(m_Profile), moved);
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedPlacement(m_Profile) == moved; }, 5000));

    makeFrame(true);
    // Wrong in three ways: beyond the right edge, above the top, and 100 pixels wider than the
    // screen. The width is cut to that of the screen, while the height of 450 fits and is kept.
    writePlacement(m_Profile, QRect(screen.right() + 2000, -900, screen.width() + 100, 450));
    frame().onStartup();
    QTest::qWait(50);
    EXPECT_TRUE(screen.contains(frame().frameGeometry())) << "an off-screen placement comes back on the screen";
    EXPECT_EQ(frame().frameGeometry().width(), screen.width());
    EXPECT_EQ(frame().geometry().height(), 450);
}

// Each write of the profile waits for the disk: a start that leaves the window where the profile puts it
// writes nothing.
TEST_F(MainFrameTest, StartThatKeepsThePlacementLeavesTheProfileUnwritten)
{
    // The same name the fixture gives to its profile, so this is the file the store writes.
    const std::filesystem::path file = m_Folder.path() / "profile";
    frame().onStartup();
    // Gives a delayed write the time to happen, since the check is that none does.
    QTest::qWait(500);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing stored, nothing moved";

    makeFrame(true);
    writePlacement(m_Profile, QRect(30, 40, 700, 450));
    // Taken after writePlacement(), which has created the file, and before the start under test.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    frame().onStartup();
    QTest::qWait(500);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // A write that replaces the file changes its inode number even when the contents stay equal,
    // which a comparison of the stored rectangle would miss.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the profile was replaced";
    EXPECT_EQ(storedPlacement(m_Profile), QRect(30, 40, 700, 450));
}

TEST(WindowPlacement, ClampsOntoTheScreenItOverlapsMost)
{
    // Two screens side by side: the first spans x from 0 to 1000, the second from 1000 to 1800 and
    // is less high.
    const QList<QRect> screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
    struct Case {
        QRect stored;
        QRect expected;
    };
    // At x 1700 a width of 300 would end at 2000, so it moves left to 1800 - 300 = 1500. At x 950
    // only 50 of 400 pixels lie on the first screen, so the second one wins and x becomes 1000. A
    // rectangle that touches no screen goes to the corner of the first. The 3000 by 3000 one
    // overlaps the first screen most and is cut to its size.
    const Case cases[] = {
        {QRect(10, 10, 300, 200), QRect(10, 10, 300, 200)},
        {QRect(1700, 100, 300, 200), QRect(1500, 100, 300, 200)},
        {QRect(-5000, -5000, 300, 200), QRect(0, 0, 300, 200)},
        {QRect(100, 700, 300, 200), QRect(100, 600, 300, 200)},
        {QRect(950, 0, 400, 300), QRect(1000, 0, 400, 300)},
        {QRect(0, 0, 3000, 3000), QRect(0, 0, 1000, 800)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::clampToScreens(c.stored, screens), c.expected) << c.stored.x();
    // Without screens there is nothing to clamp to, and the rectangle comes back unchanged.
    EXPECT_EQ(WindowPlacement::clampToScreens(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}

TEST_F(MainFrameTest, AlarmTimerAsksOncePerTickAndNeverWhileBusy)
{
    // A fixed time in whole seconds, which is why the milliseconds are expected to be zero below.
    zrplatform::Clock::setSource([] { return std::int64_t(1700000000); });
    dataengine::Entity item(L"due");
    m_Data.dueItems = {item};
    int presented = 0;
    SYSTEMTIME presentedAt{};
    // Called from inside onTimer() and stands for an open dialog. Its nested ticks must return
    // without asking the data, or askedAt would hold more than one entry afterwards.
    frame().setAlarmsPresenter([&](const std::vector<dataengine::Entity>& items, const SYSTEMTIME& now) {
        ++presented;
        presentedAt = now;
        EXPECT_EQ(items.size(), 1u);
        // The timer keeps firing while the dialog is open; it must not ask again.
        frame().onTimer(1);
        frame().onTimer(1);
    });
    frame().onTimer(1);
    EXPECT_EQ(m_Data.askedAt.size(), 1u);
    EXPECT_EQ(presented, 1);
    // The presenter gets the same moment for which the due items were asked.
    EXPECT_EQ(presentedAt.wYear, m_Data.askedAt[0].wYear);
    EXPECT_EQ(m_Data.askedAt[0].wMilliseconds, 0);

    frame().onTimer(3);
    EXPECT_EQ(m_Data.askedAt.size(), 1u) << "only timer 1 looks for alarms";
    // One flag at a time, each lowered after its tick, so every one of them must hold back the
    // alarms by itself.
    for (auto busy : {&FakeFrameData::loading, &FakeFrameData::saving, &FakeFrameData::sortFilterRunning}) {
        m_Data.*busy = true;
        frame().onTimer(1);
        m_Data.*busy = false;
    }
    EXPECT_EQ(m_Data.askedAt.size(), 1u) << "never while a worker runs";
    // An idle tick asks again, so neither the finished dialog nor the skipped ticks leave the
    // alarms blocked.
    frame().onTimer(1);
    EXPECT_EQ(m_Data.askedAt.size(), 2u);
    EXPECT_EQ(presented, 2);
}

TEST_F(MainFrameTest, DeleteInAnEditDeletesACharacterNotItems)
{
    frame().onStartup();
    RecordingModeView& view = showPreview();
    // The view accepts these commands, so an empty record below means that the key never became a
    // command, not that the view turned it down.
    view.handled = {ID_DELETE_ITEMS, ID_ACTIVATE_ALL_CATEGORIES, ID_EDIT_COPY, ID_RESET};
    QApplication::setActiveWindow(&frame());
    // Key focus and shortcuts depend on the active window, so the keys may only be sent once it is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view.edit->setFocus();
    // At the start, so that Delete has a character to its right to remove.
    view.edit->setCursorPosition(0);
    QTest::keyClick(view.edit, Qt::Key_Delete);
    EXPECT_EQ(view.edit->text(), QStringLiteral("bc"));
    QTest::keyClick(view.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(view.commands.empty()) << "the edit keeps its keys";
    QTest::keyClick(view.edit, Qt::Key_Escape);
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_RESET}) << "Escape resets, also from an edit";
    view.commands.clear();

    // The same key now goes to the view itself and becomes a command, which shows that focus
    // decides between the two meanings.
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_F9);
    EXPECT_EQ(view.commands, (std::vector<UINT>{ID_DELETE_ITEMS, ID_ACTIVATE_ALL_CATEGORIES}));
    EXPECT_EQ(view.edit->text(), QStringLiteral("bc"));
}

TEST_F(MainFrameTest, BlankViewIsWhiteRightOfAndBelowItsPicture)
{
    // Has to be larger than the picture in both directions, or there would be no white area to
    // check. The two size assertions below guard this.
    frame().resize(700, 500);
    frame().onStartup();
    BlankView* blank = frame().getBlankView();
    ASSERT_NE(blank, nullptr);
    const QImage picture = blank->picture();
    ASSERT_FALSE(picture.isNull());
    ASSERT_LT(picture.width(), blank->width());
    ASSERT_LT(picture.height(), blank->height());
    const QImage grab = blank->grab().toImage();
    fwktest::saveGrab(grab, QStringLiteral("blank-view"));
    fwktest::saveGrab(frame().grab().toImage(), QStringLiteral("main-frame-blank"));
    // Equal pixels near both corners show that the picture is drawn unscaled from the top left.
    EXPECT_EQ(grab.pixelColor(1, 1), picture.pixelColor(1, 1));
    EXPECT_EQ(grab.pixelColor(picture.width() - 2, picture.height() - 2),
              picture.pixelColor(picture.width() - 2, picture.height() - 2));
    // An x equal to the picture's width is the first column beyond it, and likewise for y, so a
    // picture drawn even one pixel too large would show.
    for (const QPoint& p : {QPoint(picture.width(), 0), QPoint(grab.width() - 1, 0),
                            QPoint(grab.width() - 1, grab.height() - 1), QPoint(0, picture.height()),
                            QPoint(picture.width() - 1, grab.height() - 1)})
        EXPECT_EQ(grab.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
}

TEST_F(MainFrameTest, HelpOpensTheHelpFileOrSaysItIsMissingAndVisitOpensTheSite)
{
    std::vector<QUrl> opened;
    // Takes the place of the real opener, so the test starts no browser and can see each address
    // that was asked for.
    frame().setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto box = answerNextBox(QMessageBox::Ok);
    frame().executeCommand(ID_HELP);
    EXPECT_TRUE(box->shown);
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Could not find the help file (")));
    EXPECT_TRUE(box->text.endsWith(QStringLiteral("/test_shell.chm).")));
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    // When the file is missing the message is all that happens, and the opener is not tried.
    EXPECT_TRUE(opened.empty());

    frame().executeCommand(ID_VISIT);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
}

TEST_F(MainFrameTest, AChangeOfDataPostsSaveOnlyWithAutosave)
{
    RecordingModeView& view = showPreview();
    view.handled = {ID_SAVE};
    dataengine::getSettings().autosave = false;
    // The notification is handled before sendMessage() returns, but a save would only be posted.
    // The wait below is what makes the empty record meaningful.
    zrplatform::sendMessage(frame().handle(), zrplatform::WM_APP_DATA_MODIFIED, 0, 0);
    QTest::qWait(20);
    EXPECT_TRUE(view.commands.empty());

    dataengine::getSettings().autosave = true;
    // The handler answers 1. The save runs later from the event loop, so the code that reported
    // the change finishes first.
    EXPECT_EQ(zrplatform::sendMessage(frame().handle(), zrplatform::WM_APP_DATA_MODIFIED, 0, 0), 1);
    EXPECT_TRUE(view.commands.empty()) << "posted, not run inside the notification";
    QTest::qWait(20);
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_SAVE});
}

} // namespace
