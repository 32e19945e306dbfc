// CSV export of 100,000 items of six values each, from the first row to the flushed file.
#include "platform/FilePath.h"
#include "zrimex/exportengine/ZRCSVExport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

static void BM_CsvExport100kItems(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "fwk_bench_export.csv";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        exportengine::ZRCSVExport csv(zrplatform::fromFilePath(path), L";", exportengine::FILE_ENCODING_UTF8, true);
        for (int i = 0; i < 100000; ++i) {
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

BENCHMARK_MAIN();
