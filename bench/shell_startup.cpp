// The program started on a database of 100,000 items, driven in-process as main starts it: the time until the
// main window is shown, the time until the load has ended (beside an open by the engine alone in the same
// run), and the longest the user interface's event loop stood still while the worker loaded.
#include "bench/BigDatabase.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int ITEMS = 100000;

const fwktest::TemporaryFolder& folder()
{
    static const fwktest::TemporaryFolder f;
    return f;
}

std::wstring bigDatabase()
{
    static const std::wstring path = [] {
        const std::wstring file = folder().wide("big.fwx");
        benchdata::writeDatabase(file, ITEMS, std::wstring());
        return file;
    }();
    return path;
}

double g_EngineOpen = 0, g_Shown = 0, g_Loaded = 0, g_LongestStall = 0;

void Open_EngineAlone(benchmark::State& state)
{
    const std::wstring path = bigDatabase();
    g_EngineOpen = 1e9;
    for (auto _ : state) {
        dataengine::Data data(true);
        const auto start = std::chrono::steady_clock::now();
        int result = data.openDatabase(path, false);
        if (result == 0)
            result = data.runUpdate(false, path);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 0)
            state.SkipWithError("the database did not load");
        g_EngineOpen = std::min(g_EngineOpen, took);
        state.SetIterationTime(took);
    }
    state.counters["open_s"] = g_EngineOpen;
}
BENCHMARK(Open_EngineAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One start of the program; an application object is made once per process.
void Start_ProgramOnTheDatabase(benchmark::State& state)
{
    const std::string path = std::filesystem::path(bigDatabase()).string();
    for (auto _ : state) {
        int argc = 2;
        std::string program = "fwk";
        char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
        QElapsedTimer clock;
        clock.start();
        BrindleApp app(argc, argv);
        if (!app.initInstance()) {
            state.SkipWithError("the program did not start");
            return;
        }
        dataengine::Data& data = app.getData();
        qint64 lastTick = clock.elapsed();
        qint64 longestStall = 0;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            MainFrame* frame = app.getMainWindow();
            if (g_Shown == 0 && frame && frame->isVisible())
                g_Shown = static_cast<double>(now) / 1000.0;
            if (g_Shown != 0)
                longestStall = std::max(longestStall, now - lastTick);
            lastTick = now;
            // Loaded once the frame has taken the result: the database is first in the recent list.
            const auto& recent = app.getSettings().database_paths;
            if (g_Shown != 0 && data.isOpen() && !data.getUpdateThread().isRunning() && !recent.empty() &&
                recent.front() == data.getFilePath()) {
                g_Loaded = static_cast<double>(now) / 1000.0;
                QCoreApplication::exit(0);
            }
        });
        watch.start();
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        if (app.exec() != 0)
            state.SkipWithError("the load did not end within a minute");
        g_LongestStall = static_cast<double>(longestStall) / 1000.0;
        state.SetIterationTime(g_Loaded);
    }
    state.counters["shown_s"] = g_Shown;
    state.counters["loaded_s"] = g_Loaded;
    state.counters["longest_stall_s"] = g_LongestStall;
}
BENCHMARK(Start_ProgramOnTheDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program's settings, log and handshake go to folders of this run.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::filesystem::path place = folder().path() / name;
        std::filesystem::create_directories(place);
        std::filesystem::permissions(place, std::filesystem::perms::owner_all);
        ::setenv(name, place.c_str(), 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nfwk on %d items: window shown after %.3f s (goal < 0.5 s); load ended after %.3f s, %.2fx the "
                "engine's own open of %.3f s (goal <= 1.2x); longest stall of the event loop %.0f ms (goal < 50 ms)\n",
                ITEMS, g_Shown, g_Loaded, g_Loaded / g_EngineOpen, g_EngineOpen, g_LongestStall * 1000.0);
    return 0;
}
