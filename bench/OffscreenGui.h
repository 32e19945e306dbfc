#pragma once
// The user interface of a benchmark: offscreen, in the Fusion style and DejaVu Sans, with the window messages
// of its thread. Made in main, so that every window of the run goes before the application does.
#include "platform/AllocatorSettings.h"
#include "platform/qt/QtMessageDispatcher.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <functional>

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

// The main of a benchmark of windows: the program's allocator settings, the benchmark's own arguments taken, and
// the benchmarks run in the user interface. `release` lets the run's windows go while the application lives.
inline int runOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& release = [] {})
{
    zrplatform::startWithAllocatorSettings(argv);
    benchmark::Initialize(&argc, argv);
    const OffscreenGui gui(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    release();
    benchmark::Shutdown();
    return 0;
}
