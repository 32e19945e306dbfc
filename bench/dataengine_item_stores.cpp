// Stores of items, one at a time as the item window makes them and in runs as confirming all due alarms or
// dropping items onto a category makes them. An item with a unique title in an open database of 10,000 and
// 100,000 items: the store checks the title against every other item's; once right after another change (as
// when an autosave has marked the items saved in between), and as one of 1,000 stores in a row. And 10,000
// items in a database of 1,000 and 10,000 categories, all filed under one category at once, then stored again
// as they are: each store counts the item's form in the categories it joins or leaves. Prints the figures of
// each after the run, and the load average. And new items in a database whose GUID is 20 MB.
#include "bench/BenchmarkRun.h"
#include "bench/CostlyDatabases.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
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
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace dataengine;

constexpr int IN_A_ROW = 1000;

// An open database of `count` items of a form with a title of that style besides describing the item.
std::unique_ptr<Data> makeDatabase(int count, int titleStyle)
{
    auto data = std::make_unique<Data>(true);
    Entity form(L"Part");
    form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION | titleStyle,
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
    const std::unique_ptr<Data> data = makeDatabase(count, STYLE_UNIQUE);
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
    const std::unique_ptr<Data> data = makeDatabase(count, STYLE_UNIQUE);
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

constexpr int FILED_ITEMS = 10000;

// The seconds of one batch store of the items.
double storeBatch(Data& data, std::list<UserEntity>& items)
{
    const auto start = std::chrono::steady_clock::now();
    data.saveUserItems(items, nullptr);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::map<int, std::pair<double, double>> g_BatchSeconds;

void CategoriesStore_BatchFiledUnderOne(benchmark::State& state)
{
    const int categories = static_cast<int>(state.range(0));
    const std::unique_ptr<Data> data = makeDatabase(FILED_ITEMS, 0);
    Categories& tree = data->getSerializator().getCategories();
    for (int n = 0; n < categories; ++n) {
        Category category(zrplatform::formatString(L"Category %d", n), benchdata::nthMask(n), zrcommon::ZRBitMask(), 0);
        category.setOrder(n + 1);
        tree.set(&category);
    }
    std::list<UserEntity> items;
    for (int i = 0; i < FILED_ITEMS; ++i) {
        items.push_back(*data->getSerializator().getUserDataSet().findById(2000 + i));
        items.back().addCategories(benchdata::nthMask(categories / 2));
    }
    double filed = 0, again = 0;
    for (auto _ : state) {
        filed = storeBatch(*data, items);
        again = storeBatch(*data, items);
        state.SetIterationTime(filed + again);
    }
    g_BatchSeconds[categories] = {filed, again};
    state.counters["filed_s"] = filed;
    state.counters["stored_again_s"] = again;
}
BENCHMARK(CategoriesStore_BatchFiledUnderOne)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

constexpr int NEW_ITEMS = 10;
constexpr size_t GUID_CHARACTERS = 20u << 20;
double g_NewItemSeconds = 0;

// A database whose GUID is 20 MB, as a damaged or hostile file can hold: a new item takes its id from the
// properties, so each new item pays for what a store of the properties copies.
void NewItem_InADatabaseWhoseGuidIs20MB(benchmark::State& state)
{
    const std::unique_ptr<Data> data = makeDatabase(1, 0);
    Properties properties = *data->getProperties();
    properties.database_guid = benchdata::largeText(GUID_CHARACTERS);
    data->setProperties(properties);
    const Entity form = data->getEntityDef(data->getSerializator().getUserDataSet().findById(2000)->defid);
    UserEntity model;
    model.defid = form.defid;
    {
        const DatabaseScope scope(*data->getConnection());
        model.updateFromDefinition(form, true);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < NEW_ITEMS; ++i) {
            UserEntity item(model);
            data->saveUserItem(item, nullptr);
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_NewItemSeconds = took / NEW_ITEMS;
        state.SetIterationTime(took);
    }
    state.counters["new_item_ms"] = g_NewItemSeconds * 1e3;
}
BENCHMARK(NewItem_InADatabaseWhoseGuidIs20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (!benchrun::runBenchmarks(argc, argv))
        return 1;
    for (const auto& [what, seconds] : g_StoreSeconds)
        std::printf("a store of an item with a unique title at %d items, %s: %.2f ms\n", what.second,
                    what.first.c_str(), seconds * 1e3);
    for (const auto& [categories, seconds] : g_BatchSeconds)
        std::printf("%d items filed under one of %d categories at once: %.3f s; stored again as they are: %.3f s\n",
                    FILED_ITEMS, categories, seconds.first, seconds.second);
    std::printf("a new item in a database whose GUID is 20 MB: %.1f ms\n", g_NewItemSeconds * 1e3);
    return 0;
}
