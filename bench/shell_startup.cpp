// The program started on a database of 100,000 items, driven as main starts it: the time until the main
// window is shown and until the item list shows every item, repainted, beside an open by the engine alone;
// the longest the user interface's event loop stood still meanwhile, beside the longest wait of a probe
// thread in the same process; then clicks on a column header, each timed to the repainted list, beside the
// engine's own sort of that run. Each start and each engine open runs in a fresh process of this program,
// the two taking turns, so that both meet the same machine, a cold heap and the same file cache.
#include "bench/BigDatabase.h"
#include "bench/EngineOpen.h"
#include "bench/SelfSpawn.h"
#include "bench/ItemListDriver.h"
#include "platform/AllocatorSettings.h"
#include "platform/FilePath.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ITEMS = 100000;
constexpr int ROUNDS = 3;
constexpr int CLICKS = 6;
const char* const OPEN_ALONE = "--open-alone";
const char* const START_PROGRAM = "--start-program";

const fwktest::TemporaryFolder& folder()
{
    static const fwktest::TemporaryFolder f;
    return f;
}

std::string bigDatabase()
{
    static const std::string path = [] {
        const std::wstring file = folder().wide("big.fwx");
        benchdata::writeDatabase(file, ITEMS, std::wstring());
        return zrplatform::toFilePath(file).string();
    }();
    return path;
}

// Runs this program again with the arguments and returns what it printed; empty when it failed. Meanwhile
// this thread wakes every millisecond, as an idle event loop's timer would: `longestGap` is the longest it
// waited for that, the floor the machine sets for any stall measured beside the child's work.
std::string runChild(const std::vector<std::string>& arguments, double& longestGap)
{
    pid_t child = 0;
    int output = -1;
    const bool spawned = benchdata::spawnSelf(arguments, child, output);
    std::string printed;
    std::array<char, 256> buffer{};
    longestGap = 0;
    auto last = std::chrono::steady_clock::now();
    for (pollfd readable{output, POLLIN, 0}; spawned;) {
        const int ready = ::poll(&readable, 1, 1);
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
        if (ready == 0)
            continue;
        const ssize_t got = ::read(output, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        printed.append(buffer.data(), static_cast<size_t>(got));
    }
    if (!spawned || !fwktest::endedWell(child, output))
        return std::string();
    return printed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Child: the engine alone opens and loads the database; prints the seconds.
int openAlone(const char* path)
{
    const benchdata::EngineOpen open = benchdata::openWithEngine(path);
    if (open.result != 0)
        return 1;
    std::printf("%.6f\n", open.seconds);
    return 0;
}

// The nanoseconds the calling thread has waited, runnable, for a processor (Linux's schedstat); 0 when unknown.
long long waitedForProcessor()
{
    std::ifstream stats("/proc/thread-self/schedstat");
    long long ran = 0, waited = 0;
    stats >> ran >> waited;
    return stats ? waited : 0;
}

// Child: the program started on the database; prints the seconds to the shown window and to the item list
// showing every item, repainted; the longest stall of the event loop after the window was shown, how much of
// that stall the thread waited for a processor (the machine's share), the longest stall less that wait (the
// program's share) and the longest wait of a probe thread over the same time; then the median and the
// longest of the header clicks to the repainted list, and the median of the engine's sorts they ran.
int startProgram(const char* path)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 2;
    std::string program = "fwk";
    std::string database = path;
    char* argv[] = {program.data(), database.data(), nullptr};
    benchdriver::ProbeThread probe;
    QElapsedTimer clock;
    clock.start();
    BrindleApp app(argc, argv);
    if (!app.initInstance())
        return 1;
    qint64 shown = 0, loaded = 0, lastTick = clock.elapsed(), longestStall = 0;
    long long lastWait = waitedForProcessor(), longestStallWait = 0, longestOwnStall = 0;
    std::unique_ptr<benchdriver::RepaintWatch> repainted;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        MainFrame* frame = app.getMainWindow();
        if (shown == 0 && frame && frame->isVisible()) {
            shown = now;
            probe.measure(true);
        }
        const long long wait = waitedForProcessor();
        if (shown != 0) {
            const long long stall = (now - lastTick) * 1000000LL, waited = wait - lastWait;
            if (stall > longestStall * 1000000LL) {
                longestStall = now - lastTick;
                longestStallWait = waited;
            }
            longestOwnStall = std::max(longestOwnStall, stall - waited);
        }
        lastTick = now;
        lastWait = wait;
        // Loaded once the list shows every item of a finished run and has been painted since.
        preview_mode::UserDataList* list = benchdriver::itemList(frame);
        if (!repainted && list && list->getRowCount() == ITEMS) {
            repainted = std::make_unique<benchdriver::RepaintWatch>(*list->viewport(), clock);
            repainted->arm();
            list->viewport()->update();
        }
        if (repainted && repainted->painted() >= 0) {
            loaded = repainted->painted();
            probe.measure(false);
            QCoreApplication::exit(0);
        }
    });
    watch.start();
    QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
    if (app.exec() != 0)
        return 1;
    watch.stop();
    preview_mode::UserDataList& list = *benchdriver::itemList(app.getMainWindow());
    std::vector<double> clicks, sorts;
    for (int click = 0; click < CLICKS; ++click) {
        const double took = benchdriver::clickHeaderToRepaintedList(list, 0);
        if (took < 0 || list.getRowCount() != ITEMS)
            return 1;
        clicks.push_back(took);
        sorts.push_back(app.getData()->getSortStopWatch().getElapsedSeconds());
    }
    std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", shown / 1000.0, loaded / 1000.0,
                longestStall / 1000.0, longestStallWait / 1e9, longestOwnStall / 1e9, probe.longestSeconds(),
                median(clicks), *std::max_element(clicks.begin(), clicks.end()), median(sorts));
    return 0;
}

struct Round {
    double open = 0, openGap = 0, shown = 0, loaded = 0, stall = 0, stallWait = 0, ownStall = 0, probe = 0,
           startGap = 0, click = 0, longestClick = 0, sort = 0;
};
std::vector<Round> g_Rounds;

void Start_ProgramBesideEngineOpen(benchmark::State& state)
{
    const std::string path = bigDatabase();
    g_Rounds.clear();
    int round = 0;
    for (auto _ : state) {
        benchdata::useProgramFolders(folder().path() / ("round" + std::to_string(round++)));
        Round r;
        const std::string alone = runChild({OPEN_ALONE, path}, r.openGap);
        const std::string started = runChild({START_PROGRAM, path}, r.startGap);
        if (std::sscanf(alone.c_str(), "%lf", &r.open) != 1 ||
            std::sscanf(started.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &r.shown, &r.loaded, &r.stall,
                        &r.stallWait, &r.ownStall, &r.probe, &r.click, &r.longestClick, &r.sort) != 9) {
            state.SkipWithError("a run failed");
            return;
        }
        g_Rounds.push_back(r);
        state.SetIterationTime(r.loaded);
    }
}
BENCHMARK(Start_ProgramBesideEngineOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(ROUNDS);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (argc == 3 && std::strcmp(argv[1], OPEN_ALONE) == 0)
        return openAlone(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], START_PROGRAM) == 0)
        return startProgram(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_Rounds.empty())
        return 0;
    std::vector<double> open, shown, loaded, stall, ownStall, probe, ratio;
    double longestClick = 0;
    for (const Round& r : g_Rounds) {
        std::printf("round: engine open %.3f s; program: window shown %.3f s, list filled %.3f s (%.2fx), longest "
                    "stall %.0f ms (%.0f ms of it waiting for a processor; %.0f ms less the waits), probe thread "
                    "%.0f ms; header click to repainted list: median %.0f ms, longest %.0f ms, the engine's sort "
                    "%.0f ms; idle wakers beside the processes %.0f and %.0f ms\n",
                    r.open, r.shown, r.loaded, r.loaded / r.open, r.stall * 1000.0, r.stallWait * 1000.0,
                    r.ownStall * 1000.0, r.probe * 1000.0, r.click * 1000.0, r.longestClick * 1000.0,
                    r.sort * 1000.0, r.openGap * 1000.0, r.startGap * 1000.0);
        open.push_back(r.open);
        shown.push_back(r.shown);
        loaded.push_back(r.loaded);
        ratio.push_back(r.loaded / r.open);
        stall.push_back(r.stall);
        ownStall.push_back(r.ownStall);
        probe.push_back(r.probe);
        longestClick = std::max(longestClick, r.longestClick);
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nfwk on %d items, medians of %zu rounds, load average %.2f: window shown after %.3f s (goal < 0.5 s); "
                "list filled after %.3f s, %.2fx the engine's open of %.3f s in the same round (goal <= 1.2x); "
                "longest stall of the event loop %.0f ms beside the probe thread's %.0f ms (goal < 50 ms), %.0f ms "
                "less the waits for a processor; the longest header click to the repainted list of any round "
                "%.0f ms (goal < 100 ms)\n",
                ITEMS, g_Rounds.size(), load[0], median(shown), median(loaded), median(ratio), median(open),
                median(stall) * 1000.0, median(probe) * 1000.0, median(ownStall) * 1000.0, longestClick * 1000.0);
    return 0;
}
