// Storing one item of a form with a unique title in an open database of 10,000 and 100,000 items: the store
// checks the title against every other item's. Once right after another change (as when an autosave has
// marked the items saved in between), and as one of 1,000 stores in a row (as when all due alarms are
// confirmed at once). Prints the seconds per store of each after the run, and the load average.
#include "bench/BenchmarkRun.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "platform/AllocatorSettings.h"
#include "platform/Format.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace dataengine;

constexpr int IN_A_ROW = 1000;

// An open database of `count` items of a form whose title is unique.
std::unique_ptr<Data> makeDatabase(int count)
{
    auto data = std::make_unique<Data>(true);
    Entity form(L"Part");
    form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION | STYLE_UNIQUE,
                  zrplatform::RECT{10, 10, 300, 30}, false);
    data->saveEntityDef(form);
    UserDataSet& items = data->getSerializator().getUserDataSet();
    const DatabaseScope scope(*data->getConnection());
    for (int i = 0; i < count; ++i) {
        UserEntity item;
        item.defid = form.defid;
        item.name = form.name;
        item.updateFromDefinition(form, true);
        item.id = 2000 + i;
        item.fields.begin()->second.value = zrplatform::formatString(L"Part %07d", i);
        items.set(&item);
    }
    return data;
}

// Renames the item with that id and stores it; answers the seconds of the store.
double renameAndStore(Data& data, int id, const std::wstring& title)
{
    UserEntity item(*data.getSerializator().getUserDataSet().findById(id));
    item.fields.begin()->second.value = title;
    const auto start = std::chrono::steady_clock::now();
    data.saveUserItem(item, nullptr);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::map<std::pair<std::string, int>, double> g_StoreSeconds;

void UniqueStore_AfterAnotherChange(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::unique_ptr<Data> data = makeDatabase(count);
    int round = 0;
    double best = 1e9;
    for (auto _ : state) {
        // A change of every item's marks, as a save makes.
        data->getSerializator().getUserDataSet().refreshAll(false, true);
        const double took =
            renameAndStore(*data, 2000 + round * 7 % count, zrplatform::formatString(L"Renamed %d", round));
        ++round;
        best = std::min(best, took);
        state.SetIterationTime(took);
    }
    g_StoreSeconds[{"after another change", count}] = best;
    state.counters["best_store_ms"] = best * 1e3;
}
BENCHMARK(UniqueStore_AfterAnotherChange)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void UniqueStore_InARow(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::unique_ptr<Data> data = makeDatabase(count);
    double perStore = 0;
    for (auto _ : state) {
        double took = 0;
        for (int i = 0; i < IN_A_ROW; ++i)
            took += renameAndStore(*data, 2000 + i * 7 % count, zrplatform::formatString(L"In a row %d", i));
        perStore = took / IN_A_ROW;
        state.SetIterationTime(took);
    }
    g_StoreSeconds[{"in a row", count}] = perStore;
    state.counters["store_ms"] = perStore * 1e3;
}
BENCHMARK(UniqueStore_InARow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (!benchrun::runBenchmarks(argc, argv))
        return 1;
    for (const auto& [what, seconds] : g_StoreSeconds)
        std::printf("a store of an item with a unique title at %d items, %s: %.2f ms\n", what.second,
                    what.first.c_str(), seconds * 1e3);
    return 0;
}
