// The real main window, started by the application as the program starts it and used as a user would:
// keyboard, menus, toolbar, the close button and the boxes they bring up.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>

#include "common/ZRRegistry.h"
#include "platform/FilePath.h"
#include "platform/ProfileStore.h"
#include "shell/BlankView.h"
#include "dataengine/AppSettings.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/WhenModal.h"

using fwktest::answerNextBox;
using fwktest::whenModal;

namespace {

QAction* findAction(QWidget& root, const QString& text)
{
    for (QAction* action : root.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(MainWindow, AUserStartsTheProgramLooksAroundAndLeavesIt)
{
    BrindleApp& app = *BrindleApp::instance();
    // A first start: no settings yet, so no database was ever opened and the wizard offers a new one.
    std::filesystem::remove(zrplatform::toFilePath(app.getSettingsPath()));
    app.getSettings() = dataengine::AppSettings();
    int wizardPage = -1;
    QPoint wizardCentre;
    auto wizard = whenModal<dbwizard::DBWizardDlg>([&](dbwizard::DBWizardDlg* dialog) {
        wizardPage = dialog->getActiveIndex();
        wizardCentre = dialog->geometry().center();
        fwktest::grabWidget(*dialog, QStringLiteral("main-window-first-wizard"));
        dialog->reject();
    });
    ASSERT_TRUE(app.initInstance());
    QPointer<MainFrame> frame = app.getMainWindow();
    ASSERT_TRUE(frame);
    // The start-up message places and shows the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }, 5000));
    EXPECT_TRUE(frame->isShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return *wizard && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(wizardPage, dbwizard::DBWizardDlg::PAGE_NEW);
    // Nothing placed the window before: it takes three quarters of the screen, centred, and the wizard opens
    // centred over it.
    const QRect available = frame->screen()->availableGeometry();
    EXPECT_EQ(frame->geometry().size(), available.size() * 3 / 4);
    EXPECT_LE((frame->geometry().center() - available.center()).manhattanLength(), 2);
    EXPECT_LE((wizardCentre - frame->geometry().center()).manhattanLength(), 2);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Fernwick [no database]"));
    EXPECT_TRUE(std::filesystem::exists(zrplatform::toFilePath(app.getSettingsPath())))
        << "the first start wrote the settings";
    QApplication::setActiveWindow(frame);
    // The closed wizard's window had the focus: the frame's window asks for it back, as the desktop gives it.
    frame->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const QImage start = fwktest::grabWidget(*frame, QStringLiteral("main-window-start"));
    EXPECT_EQ(start.pixelColor(start.width() - 5, start.height() / 2), QColor(Qt::white)) << "the blank view";

    // The View menu: neither mode can be chosen without a database.
    QMenu* view = frame->menuBar()->actions()[2]->menu();
    QTest::keyClick(frame, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 10000));
    fwktest::grabWidget(*view, QStringLiteral("main-window-view-menu"));
    EXPECT_FALSE(findAction(*frame, QStringLiteral("Design View\tCtrl+D"))->isEnabled());
    EXPECT_FALSE(findAction(*frame, QStringLiteral("Preview View\tCtrl+P"))->isEnabled());
    EXPECT_TRUE(findAction(*frame, QStringLiteral("&Toolbar"))->isChecked());
    // "T" chooses Toolbar: the toolbar goes.
    QTest::keyClick(view, Qt::Key_T);
    auto* toolBar = frame->findChild<QToolBar*>(QStringLiteral("standardToolBar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolBar->isVisible(); }, 10000));
    frame->executeCommand(59392);
    EXPECT_TRUE(toolBar->isVisible());

    // F1 without a help file says so.
    auto help = answerNextBox(QMessageBox::Ok);
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_TRUE(help->shown);
    EXPECT_TRUE(help->text.startsWith(QStringLiteral("Could not find the help file (")));

    // Exit on the toolbar asks; No keeps the window.
    QToolButton* exitButton = nullptr;
    for (QToolButton* button : toolBar->findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("Exit"))
            exitButton = button;
    ASSERT_NE(exitButton, nullptr);
    auto keep = answerNextBox(QMessageBox::No);
    QTest::mouseClick(exitButton, Qt::LeftButton);
    EXPECT_TRUE(keep->shown);
    EXPECT_EQ(keep->text, QStringLiteral("Do you want to exit?"));
    EXPECT_TRUE(frame->isVisible());

    // Moving the window is remembered.
    frame->move(40, 30);
    const QRect moved = frame->geometry();
    const auto storedLeft = [] {
        int left = -1;
        zrcommon::regReadInt(zrcommon::RegValueName(L"left"), left,
                             zrcommon::RegKeyPath(L"Software\\Varnel\\Fernwick\\MainFrame"),
                             zrplatform::ProfileStore::currentUser());
        return left;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedLeft() == moved.left(); }, 5000)) << storedLeft();

    // The close button: there is no tray here, so "Tray icon" cannot hide the window; it asks and closes.
    ASSERT_TRUE(app.getSettings().hide_in_tray);
    auto leave = answerNextBox(QMessageBox::Yes);
    frame->close();
    EXPECT_TRUE(leave->shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 10000));
    EXPECT_EQ(app.getMainWindow(), nullptr);
}

} // namespace
