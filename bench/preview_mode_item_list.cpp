// The item list of the preview mode over 100,000 items, offscreen at a window's size: from the sort/filter
// worker's finished message to the first painted frame (the reset of the rows, the selection put back and
// the paint), with the rows in the order of the items and after a header click sorted by a text column.
// Goal: under 100 ms each.
#include "dataengine/Data.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/UserDataList.h"
#include "zrgui/ZRSortedListHeader.h"
#include "bench/ContactItems.h"
#include "bench/OffscreenGui.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>
#include <random>
#include <thread>

namespace {

using namespace dataengine;

constexpr int ITEMS = 100000;

struct Browser {
    Browser() : data(true)
    {
        criteria = benchdata::addContacts(data, ITEMS, {L"Code", TYPE_INTEGER, [](int, std::mt19937& random) {
                                                            return std::to_wstring(random() % 100000);
                                                        }});
        data.setSearchData(criteria, 0);
        window.resize(1000, 700);
        list = new preview_mode::UserDataList(data, &window);
        window.setCentralWidget(list);
        list->create();
    }

    // The worker's run, not timed: the result is in place and its finished message is due.
    void runWorker()
    {
        list->startSortFilter(3, 0);
        while (data.getSortFilterThread().isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        data.getSortFilterThread().terminate(true, false);
        QApplication::processEvents();
    }

    // The finished message, then the first frame painted.
    double finishAndPaint()
    {
        QElapsedTimer timer;
        timer.start();
        zrplatform::sendMessage(list->handle(), zrplatform::WM_APP_FILTER_PROGRESS, 100, 1);
        if (!window.isVisible())
            window.show();
        list->viewport()->repaint();
        return static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }

    Data data;
    SearchData criteria;
    QMainWindow window;
    preview_mode::UserDataList* list;
};

// Made by the first benchmark that needs it; main destroys it before the application.
std::unique_ptr<Browser> g_pBrowser;

Browser& browser()
{
    if (!g_pBrowser)
        g_pBrowser = std::make_unique<Browser>();
    return *g_pBrowser;
}

void BM_FinishedRunToFirstFrameOnFirstShow(benchmark::State& state)
{
    Browser& b = browser();
    for (auto _ : state) {
        b.window.hide();
        b.list->getHeader()->SetSortImage(-1, 1);
        b.list->saveSortInfo(-1, 1);
        b.runWorker();
        state.SetIterationTime(b.finishAndPaint());
    }
    state.counters["rows"] = b.list->getRowCount();
}

void BM_FinishedRunToFirstFrameAfterHeaderClick(benchmark::State& state)
{
    Browser& b = browser();
    b.window.show();
    for (auto _ : state) {
        // A header click saves the sort column and starts the worker; a remembered row comes back.
        b.list->getHeader()->SetSortImage(0, 1);
        b.list->saveSortInfo(0, 1);
        b.list->clearSelection();
        b.list->selectRow(b.list->getRowCount() / 2, true);
        b.runWorker();
        state.SetIterationTime(b.finishAndPaint());
    }
    state.counters["rows"] = b.list->getRowCount();
    state.counters["selected"] = static_cast<double>(b.list->getSelectedRows().size());
}

BENCHMARK(BM_FinishedRunToFirstFrameOnFirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FinishedRunToFirstFrameAfterHeaderClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The item browser goes before the application: a window destroyed with the program's static objects at exit
    // outlived Qt's own and crashed there.
    return runOffscreenBenchmarks(argc, argv, [] { g_pBrowser.reset(); });
}
