// Sorting and filtering the item list of a database of 100,000 items (a dozen fields each, filed under one
// of eight categories): a full run of the sort/filter worker sorted by a text, a number and a date column,
// and one filtered by a category. Each run reads the items under the mutex in turns, as the worker does.
#include "common/ZRMutex.h"
#include "common/ZRStopWatch.h"
#include "common/ZRThread.h"
#include "dataengine/Entity.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/SortFilterRun.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

using namespace dataengine;

constexpr int ITEMS = 100000;
// Tab orders of the columns sorted by.
constexpr int TEXT_FIELD = 0;
constexpr int NUMBER_FIELD = 1;
constexpr int DATE_FIELD = 2;

struct Database {
    Database()
    {
        items.initialize(&counters);
        mutex.create();
        std::mt19937 random(7);
        // Every item is a copy of one form, as a loaded item is: the items share the form's field definitions.
        const int types[] = {TYPE_TEXT, TYPE_INTEGER, TYPE_DATE, TYPE_TEXT, TYPE_TEXT, TYPE_FLOAT,
                             TYPE_TEXT, TYPE_INTEGER, TYPE_TEXT, TYPE_DATETIME, TYPE_TEXT, TYPE_TEXT};
        Entity form(L"Contact");
        form.defid = 5;
        const RECT place{0, 0, 100, 20};
        for (int type : types) {
            const int rep = type == TYPE_DATE || type == TYPE_DATETIME ? REP_DATETIME : REP_EDITBOX;
            form.addField(L"Field", type, rep, form.fields.empty() ? STYLE_DESCRIPTION : 0, place, false);
        }
        for (int i = 0; i < ITEMS; ++i) {
            Entity item = form;
            for (auto& [orderId, field] : item.fields) {
                switch (field.type()) {
                case TYPE_INTEGER: field.value = std::to_wstring(random() % 1000000); break;
                case TYPE_FLOAT: field.value = std::to_wstring(random() % 10000) + L".25"; break;
                case TYPE_DATE:
                case TYPE_DATETIME: {
                    SYSTEMTIME date{};
                    date.wYear = static_cast<uint16_t>(1950 + random() % 70);
                    date.wMonth = static_cast<uint16_t>(1 + random() % 12);
                    date.wDay = static_cast<uint16_t>(1 + random() % 28);
                    field.value = systemTimeToStoredDate(date);
                    break;
                }
                default:
                    field.value = L"Name " + std::to_wstring(random() % 50000) + L" of the sample text in the field";
                }
            }
            std::wstring categories(8, L'0');
            categories[random() % 8] = L'1';
            item.cats_mask = zrcommon::ZRBitMask(categories);
            item.refreshCaches(true);
            items.set(&item);
        }
    }

    zrdb::ZRMaxIDDataSet counters;
    zrdb::ZRSQLObjectDataSet items{Entity::runtimeClass()};
    ZRMutex mutex;
    SortedItemList result;
    zrcommon::ZRStopWatch stopWatch;
    zrcommon::ZRThread thread;
};

Database& database()
{
    static std::unique_ptr<Database> instance = std::make_unique<Database>();
    return *instance;
}

SortFilterRequest everyItemSortedBy(int tabOrder)
{
    SortFilterRequest request;
    request.flags = SortFilterRequest::SCAN_ALL;
    request.searchData.cats_mask = zrcommon::ZRBitMask(std::wstring(8, L'1'));
    request.sortCriteria.column = tabOrder;
    request.sortCriteria.ascending = 1;
    request.sortCriteria.fieldColumns = 1;
    request.sortCriteria.fieldKey = tabOrder;
    request.sortCriteria.columnCount = 14;
    return request;
}

void runRequest(benchmark::State& state, const SortFilterRequest& request, int expectedRows)
{
    Database& db = database();
    SortFilterRun run(db.mutex, db.items, db.result, db.stopWatch, [](int, int) {});
    for (auto _ : state)
        run.run(request, db.thread);
    if (expectedRows >= 0 && db.result.getCount() != expectedRows)
        state.SkipWithError("unexpected number of rows");
    state.counters["rows"] = db.result.getCount();
}

void BM_SortByText(benchmark::State& state)
{
    runRequest(state, everyItemSortedBy(TEXT_FIELD), ITEMS);
}

void BM_SortByNumber(benchmark::State& state)
{
    runRequest(state, everyItemSortedBy(NUMBER_FIELD), ITEMS);
}

void BM_SortByDate(benchmark::State& state)
{
    runRequest(state, everyItemSortedBy(DATE_FIELD), ITEMS);
}

void BM_FilterByCategory(benchmark::State& state)
{
    SortFilterRequest request;
    request.flags = SortFilterRequest::SCAN_ALL;
    request.searchData.cats_mask = zrcommon::ZRBitMask(std::wstring(L"100"));
    runRequest(state, request, -1);
}

void BM_FilterByCategorySortedByText(benchmark::State& state)
{
    SortFilterRequest request = everyItemSortedBy(TEXT_FIELD);
    request.searchData.cats_mask = zrcommon::ZRBitMask(std::wstring(L"100"));
    runRequest(state, request, -1);
}

BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterByCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterByCategorySortedByText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
