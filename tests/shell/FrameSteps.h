#pragma once
// Steps of the shell's drive tests on the real main window, taken as a user takes them.
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "shell/MainFrame.h"

namespace shelltest {

// Runs the menu command once the frame has refreshed its states, as a menu opened by the user does.
inline void chooseCommand(MainFrame& frame, const QString& text)
{
    frame.updateCommandStates();
    for (QAction* action : frame.menuBar()->findChildren<QAction*>())
        if (action->text() == text) {
            ASSERT_TRUE(action->isEnabled()) << text.toStdString();
            action->trigger();
            return;
        }
    FAIL() << "no menu entry " << text.toStdString();
}

// After a dialog had the focus, the frame's window asks for it back, as the desktop gives it.
inline bool activateFrame(MainFrame& frame)
{
    QApplication::setActiveWindow(&frame);
    frame.windowHandle()->requestActivate();
    return QTest::qWaitForWindowActive(&frame);
}

} // namespace shelltest
