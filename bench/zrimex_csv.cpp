// CSV export of 100,000 items: the writer alone, fed six constant values a row; and the real export job over
// the item list of an opened database of one form, every field a column (the default mapping of such a
// list), as the frame starts it and finishes it: the worker's run, then the flush of the file.
#include "bench/BigDatabase.h"
#include "common/ZRMutex.h"
#include "dataengine/Categories.h"
#include "dataengine/ExportThread.h"
#include "platform/AllocatorSettings.h"
#include "platform/FilePath.h"
#include "tests/support/TemporaryFolder.h"
#include "zrimex/exportengine/ZRCSVExport.h"
#include "zrimex/exportengine/ZRExportMapping.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int ITEMS = 100000;

void BM_CsvExport100kItems(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "fwk_bench_export.csv";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        exportengine::ZRCSVExport csv(zrplatform::fromFilePath(path), L";", exportengine::FILE_ENCODING_UTF8, true);
        for (int i = 0; i < ITEMS; ++i) {
            csv.addNewRow();
            csv.addValueToCurrentRow(std::to_wstring(i));
            csv.addValueToCurrentRow(L"Item name " + std::to_wstring(i));
            csv.addValueToCurrentRow(L"Customer said \"fine\"; paid");
            csv.addValueToCurrentRow(L"2026-12-14 18:30");
            csv.addValueToCurrentRow(L"Zürich");
            csv.addValueToCurrentRow(L"a longer note\r\nwith a second line");
            csv.endItem();
        }
        csv.flush();
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_CsvExport100kItems)->Unit(benchmark::kMillisecond);

using namespace dataengine;

// The loaded database of one form with every item in its list, as the item list leaves it; whether its
// checked categories hold one form, as the frame asks before an export.
struct OpenedDatabase {
    OpenedDatabase() : data(true)
    {
        const std::wstring path = folder.wide("big.fwx");
        benchdata::writeDatabase(path, ITEMS, std::wstring(), 1);
        if (data.openDatabase(path, false) != 0 || data.runUpdate(false, path) != 0)
            return;
        SortFilterRequest request;
        request.flags = SortFilterRequest::SCAN_ALL;
        request.searchData = data.getSearchData();
        loaded = data.sortFilter(request) && data.getSortedItemList().getCount() == ITEMS;
        ZRMutexLocker locker(data.getMutex());
        locker.lock();
        int formId = -1;
        singleForm = data.getSerializator().getCategories().getCommonFormId(request.searchData.cats_mask, formId);
    }

    fwktest::TemporaryFolder folder;
    Data data;
    bool loaded = false;
    bool singleForm = false;
};

// The best run, and how it split between the job and the flush.
double g_BestSeconds = 1e9, g_JobSeconds = 0, g_FlushSeconds = 0;

void BM_CsvExportJob100kItemsEveryField(benchmark::State& state)
{
    static OpenedDatabase database;
    if (!database.loaded) {
        state.SkipWithError("the database did not load");
        return;
    }
    Data& data = database.data;
    const std::wstring file = database.folder.wide("export.csv");
    size_t columns = 0;
    for (auto _ : state) {
        ExportThread& job = data.getExportThread();
        job.resetJob(true);
        job.m_pExportMapping = std::make_unique<exportengine::ZRExportMapping>();
        data.fillExportMapping(job.m_pExportMapping.get());
        columns = job.m_pExportMapping->getExportMappingItems().size();
        job.m_pExport = std::make_unique<exportengine::ZRCSVExport>(file, L";", exportengine::FILE_ENCODING_UTF8, true);
        job.m_nJobKind = EXPORT_JOB_CSV;
        job.m_bSingleForm = database.singleForm;
        const auto start = std::chrono::steady_clock::now();
        if (!data.runExportJob()) {
            state.SkipWithError("the export job failed");
            return;
        }
        const auto ran = std::chrono::steady_clock::now();
        job.m_pExport->flush();
        const auto flushed = std::chrono::steady_clock::now();
        job.resetJob(true);
        const double took = std::chrono::duration<double>(flushed - start).count();
        if (took < g_BestSeconds) {
            g_BestSeconds = took;
            g_JobSeconds = std::chrono::duration<double>(ran - start).count();
            g_FlushSeconds = std::chrono::duration<double>(flushed - ran).count();
        }
        state.SetIterationTime(took);
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_CsvExportJob100kItemsEveryField)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_BestSeconds < 1e9) {
        double load[3] = {0, 0, 0};
        getloadavg(load, 3);
        std::printf("load average %.2f; CSV export job of %d items, every field, best of 5: %.3f s (the job %.3f s, "
                    "the flush %.3f s; goal < 1 s)\n",
                    load[0], ITEMS, g_BestSeconds, g_JobSeconds, g_FlushSeconds);
    }
    return 0;
}
