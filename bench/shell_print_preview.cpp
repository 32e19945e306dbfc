// Print preview of the item list over 100,000 items, offscreen, as a user meets it: the database file is opened
// and loaded by the engine's update worker and its list sorted, then the print job fills the printout on the
// export worker, and at its final message the preview window is made as the main frame makes it. Timed from the
// start of the job to the first page painted in the preview (and on to the pages counted); meanwhile a timer of
// the user interface's event loop wakes every millisecond, and its longest wait is the longest stall of the
// window, given also less the time the thread waited, runnable, for a processor (the machine's share). A thread
// beside it wakes as often: its longest wait is the machine's floor for such a stall in the same run. Lists of one
// form print three columns, others one. The first round is the first preview after opening, whose memory the
// process has yet to grow; the rounds after it reuse what the first gave back.
// Goal: first page under 2 s, no stall above 50 ms.
#include "common/ZRLog.h"
#include "dataengine/Data.h"
#include "dataengine/ExportThread.h"
#include "dataengine/ItemPrintRows.h"
#include "platform/AllocatorSettings.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "shell/PrinterPrintout.h"
#include "tests/support/TemporaryFolder.h"
#include "zrimex/ZRIMEXLog.h"
#include "zrimex/printview/ZRPreviewCtrl.h"
#include "zrimex/printview/ZRPrintViewDlg.h"
#include "bench/ContactItems.h"
#include "bench/OffscreenGui.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace dataengine;

constexpr int ITEMS = 100000;
constexpr int ROUNDS = 3;

// Takes the job's final message, as the main frame does.
class JobListener : public zrplatform::MessageWindow {
public:
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override
    {
        if (message == zrplatform::WM_APP_JOB_PROGRESS && ((lParam >> 16) & 0xFFFF) == 0 && wParam == 100 && onDone)
            onDone();
        return 1;
    }
    std::function<void()> onDone;
};

// A database file of 100,000 contacts of one form with three description fields; the criteria that list them.
SearchData writeContacts(const std::wstring& path)
{
    Data writer(true);
    // Every tenth note runs over several lines of its column.
    const SearchData criteria = benchdata::addContacts(
        writer, ITEMS, {L"Note", TYPE_TEXT, [](int i, std::mt19937&) {
                            return i % 10 == 0 ? std::wstring(L"Met at the spring fair; wants the catalogue, a call "
                                                              L"back in May and the invoice of March sent again")
                                               : L"Customer since " + std::to_wstring(1990 + i % 30);
                        }});
    if (writer.runUpdate(true, path) != 0)
        std::fprintf(stderr, "writing the database failed\n");
    return criteria;
}

// The contacts opened and loaded as the main frame has the engine do it, all listed.
struct ItemList {
    ItemList() : data(true)
    {
        const std::wstring path = folder.wide("contacts.fwx");
        const SearchData criteria = writeContacts(path);
        data.getUpdateThread().updatePath = path;
        data.getUpdateThread().updateStore = false;
        if (data.openDatabase(path, false) != 0 || !data.startUpdate())
            std::fprintf(stderr, "the database did not open\n");
        while (data.getUpdateThread().isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        data.setSearchData(criteria, 0);
        Data::SortFilterThread& sorting = data.getSortFilterThread();
        sorting.request.searchData = criteria;
        sorting.request.flags = SortFilterRequest::SCAN_ALL;
        if (!sorting.start(sortFilterThreadProc, &data))
            std::fprintf(stderr, "the sort/filter run did not start\n");
        while (sorting.isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sorting.terminate(true, false);
        data.addListener(listener.handle(), DATA_EVENT_JOBS);
    }

    fwktest::TemporaryFolder folder;
    Data data;
    JobListener listener;
};

// The nanoseconds the calling thread has waited, runnable, for a processor (Linux's schedstat); 0 when unknown.
long long waitedForProcessor()
{
    std::ifstream stats("/proc/thread-self/schedstat");
    long long ran = 0, waited = 0;
    stats >> ran >> waited;
    return stats ? waited : 0;
}

struct Round {
    int number = 0;
    double jobDone = 0, firstPage = 0, counted = 0;
    double longestStall = 0, longestOwnStall = 0, longestOwnStallEnd = 0, probeStall = 0;
    int pages = 0;
    bool singleForm = false;
};

// The longest time a thread that wakes every millisecond waited for it, while it runs.
class ProbeThread {
public:
    ProbeThread()
        : m_Thread([this] {
              auto last = std::chrono::steady_clock::now();
              while (!m_Stop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const auto now = std::chrono::steady_clock::now();
                  m_Longest = std::max(m_Longest.load(), std::chrono::duration<double>(now - last).count());
                  last = now;
              }
          })
    {
    }
    double stop()
    {
        m_Stop = true;
        m_Thread.join();
        return m_Longest;
    }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<double> m_Longest{0};
    std::thread m_Thread;
};

Round previewOnce(ItemList& list, const QString& pdfPath, bool singleForm)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));

    Round round;
    QElapsedTimer clock;
    QPointer<printview::ZRPrintViewDlg> preview;
    printengine::ZRPrintout* printout = nullptr;
    list.listener.onDone = [&] {
        round.jobDone = clock.nsecsElapsed() / 1e9;
        ExportThread& job = list.data.getExportThread();
        job.m_pPrintout->setMargins(20, 10, 10, 10);
        printout = job.m_pPrintout.release();
        preview = new printview::ZRPrintViewDlg(printout, zrplatform::WM_APP_PREVIEW_CLOSED, true,
                                                list.listener.handle());
        job.resetJob(false);
        preview->showMaximized();
        preview->prepare();
    };

    ExportThread& job = list.data.getExportThread();
    job.resetJob(true);
    job.m_bSingleForm = singleForm;
    job.m_nPrintRequest = PRINT_REQUEST_ITEM_LIST;
    job.m_nJobKind = EXPORT_JOB_PRINT;
    job.m_pPrintout = std::make_unique<PrinterPrintout>(printer);

    qint64 lastTick = 0, longest = 0, longestOwn = 0, longestOwnEnd = 0;
    long long lastWait = waitedForProcessor();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const long long wait = waitedForProcessor();
        longest = std::max(longest, now - lastTick);
        if (now - lastTick - (wait - lastWait) > longestOwn) {
            longestOwn = now - lastTick - (wait - lastWait);
            longestOwnEnd = now;
        }
        lastTick = now;
        lastWait = wait;
        if (!preview || !preview->isVisible())
            return;
        // The first page is shown once the preview has painted it.
        if (round.firstPage == 0 && preview->previewCtrl()->canDraw()) {
            preview->previewCtrl()->viewport()->repaint();
            round.firstPage = clock.nsecsElapsed() / 1e9;
        }
        if (round.firstPage != 0 && printout->isPrepared()) {
            round.counted = clock.nsecsElapsed() / 1e9;
            round.pages = printout->getTotalPagesCount();
            QCoreApplication::exit(0);
        }
    });
    ProbeThread beside;
    clock.start();
    probe.start();
    QTimer::singleShot(600000, [] { QCoreApplication::exit(1); });
    const int result = job.start(exportThreadProc, &list.data) ? QCoreApplication::exec() : 1;
    probe.stop();
    round.longestStall = longest / 1e9;
    round.longestOwnStall = longestOwn / 1e9;
    round.longestOwnStallEnd = longestOwnEnd / 1e9;
    round.probeStall = beside.stop();
    while (job.isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (result != 0)
        round.firstPage = -1;
    delete preview.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list.listener.onDone = nullptr;
    return round;
}

std::vector<Round> g_Rounds;
ItemList* g_pList = nullptr;

void BM_PrintPreviewOfTheItemListToFirstPage(benchmark::State& state)
{
    fwktest::TemporaryFolder folder;
    const QString pdf = QString::fromStdString((folder.path() / "printed.pdf").string());
    // One form: its three description fields are the columns; else one column of descriptions.
    const bool singleForm = state.range(0) != 0;
    for (auto _ : state) {
        Round round = previewOnce(*g_pList, pdf, singleForm);
        round.singleForm = singleForm;
        round.number = static_cast<int>(g_Rounds.size()) + 1;
        if (round.firstPage < 0) {
            state.SkipWithError("no first page within 600 s");
            return;
        }
        g_Rounds.push_back(round);
        state.SetIterationTime(round.firstPage);
    }
}
BENCHMARK(BM_PrintPreviewOfTheItemListToFirstPage)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(ROUNDS);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    benchmark::Initialize(&argc, argv);
    // The application, the window messages and the database live inside main and go in reverse order.
    const OffscreenGui gui(argc, argv);
    // The program's logger, with the print engine's lines unrouted as in the program.
    ZRIMEXSetLogPointer(ZRLogCreate());
    auto list = std::make_unique<ItemList>();
    g_pList = list.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pList = nullptr;
    list.reset();
    ZRLogDestroy();
    for (const Round& r : g_Rounds)
        std::printf("round %d%s, %s: %d pages; job done after %.3f s, first page shown after %.3f s (goal < 2 s), pages "
                    "counted after %.3f s; longest stall of the event loop %.0f ms, %.0f ms less its waits for a "
                    "processor (goal < 50 ms; it ended at %.3f s); a thread waking beside it stalled up to %.0f ms\n",
                    r.number, r.number == 1 ? " (first preview after opening)" : "",
                    r.singleForm ? "three columns" : "one column", r.pages, r.jobDone, r.firstPage, r.counted,
                    r.longestStall * 1000.0, r.longestOwnStall * 1000.0, r.longestOwnStallEnd, r.probeStall * 1000.0);
    return 0;
}
