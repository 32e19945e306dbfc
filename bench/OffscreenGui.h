#pragma once
// The user interface of a benchmark: offscreen, in the Fusion style and DejaVu Sans, with the window messages
// of its thread. Made in main, so that every window of the run goes before the application does.
#include "platform/qt/QtMessageDispatcher.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

class OffscreenGui {
public:
    OffscreenGui(int& argc, char** argv) : m_App((qputenv("QT_QPA_PLATFORM", "offscreen"), argc), argv)
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }

private:
    QApplication m_App;
    zrplatform::QtMessageDispatcher m_Dispatcher;
};
