// Sorting and filtering the item list of a database of 100,000 items (a dozen fields each, filed under one
// of eight categories): a full run of the sort/filter worker sorted by a text, a number and a date column,
// one filtered by a category, and one that searches every field for a text. Each run reads the items under
// the mutex in turns, as the worker does.
// Then the path of a click on a column header of the program's item list: the engine's part (a re-check of
// the listed items sorted by description), and the click end to end, from the mouse on the header of the
// running program to the repainted list of a database of 100,000 items, on one column or on two by turns.
#include "bench/BigDatabase.h"
#include "bench/ItemListDriver.h"
#include "bench/SelfSpawn.h"
#include "common/ZRMutex.h"
#include "common/ZRStopWatch.h"
#include "common/ZRThread.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/SortFilterRun.h"
#include "dataengine/UserEntity.h"
#include "platform/AllocatorSettings.h"
#include "platform/FilePath.h"
#include "shell/BrindleApp.h"
#include "tests/support/TemporaryFolder.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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
            UserEntity item;
            item.defid = form.defid;
            item.updateFromDefinition(form, false);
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
    zrdb::ZRSQLObjectDataSet items{UserEntity::runtimeClass()};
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

// A text searched for in every field of every item, case ignored, as typed into the search panel.
void BM_SearchText(benchmark::State& state)
{
    SortFilterRequest request;
    request.flags = SortFilterRequest::SCAN_ALL;
    request.searchData = SearchData(TYPE_ALL, L"NAME 4242 OF", false, false);
    request.searchData.cats_mask = zrcommon::ZRBitMask(std::wstring(8, L'1'));
    runRequest(state, request, -1);
}

// The engine's part of a header click on the description column: the listed items checked again and sorted.
// Right after a sort by another column (timed apart), each check makes every item's key anew; a click on the
// same column again turns the order round from the kept keys.
SortFilterRequest recheckSortedBy(int column, int ascending)
{
    SortFilterRequest request = everyItemSortedBy(-1);
    request.flags = 0;
    request.sortCriteria.fieldColumns = 0;
    request.sortCriteria.fieldKey = -1;
    request.sortCriteria.columnCount = 4;
    request.sortCriteria.column = column;
    request.sortCriteria.ascending = ascending;
    return request;
}

void recheckSortedByDescription(benchmark::State& state, bool afterAnotherColumn)
{
    Database& db = database();
    SortFilterRun run(db.mutex, db.items, db.result, db.stopWatch, [](int, int) {});
    run.run(everyItemSortedBy(-1), db.thread);
    int ascending = 0;
    for (auto _ : state) {
        if (afterAnotherColumn) {
            state.PauseTiming();
            run.run(recheckSortedBy(2, 1), db.thread);
            state.ResumeTiming();
        }
        ascending = ascending ? 0 : 1;
        run.run(recheckSortedBy(0, ascending), db.thread);
    }
    if (db.result.getCount() != ITEMS)
        state.SkipWithError("unexpected number of rows");
}

void BM_RecheckSortedByDescription(benchmark::State& state)
{
    recheckSortedByDescription(state, true);
}

void BM_RecheckTurnedRound(benchmark::State& state)
{
    recheckSortedByDescription(state, false);
}

// The program started on a database file of 100,000 items, in folders of its own, with every item listed.
struct RunningProgram {
    RunningProgram()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        benchdata::useProgramFolders(folder.path());
        database = folder.path() / "big.fwx";
        benchdata::writeDatabase(zrplatform::fromFilePath(database), ITEMS, std::wstring());
        arguments = {std::string("fwk"), database.string()};
        argv = {arguments[0].data(), arguments[1].data(), nullptr};
        app = std::make_unique<BrindleApp>(argc, argv.data());
        if (!app->initInstance())
            return;
        if (!QTest::qWaitFor([this] { return (list = shownList()) != nullptr; }, 120000))
            list = nullptr;
    }
    // The list once it shows every item.
    preview_mode::UserDataList* shownList() const
    {
        preview_mode::UserDataList* shown = benchdriver::itemList(app->getMainWindow());
        return shown && shown->getRowCount() == ITEMS ? shown : nullptr;
    }

    fwktest::TemporaryFolder folder;
    std::filesystem::path database;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    int argc = 2;
    std::unique_ptr<BrindleApp> app;
    preview_mode::UserDataList* list = nullptr;
};
std::unique_ptr<RunningProgram> g_Program;

// Clicks on column headers to the repainted list: on the description column again and again (its order turned
// round), or on the description and the type column by turns (each click sorts by a column anew).
void headerClicksToRepaintedList(benchmark::State& state, bool byTurns)
{
    if (!g_Program)
        g_Program = std::make_unique<RunningProgram>();
    if (!g_Program->list) {
        state.SkipWithError("the program did not list the items");
        return;
    }
    double engine = 0, longest = 0;
    int column = 0;
    for (auto _ : state) {
        if (byTurns)
            column = column == 0 ? 1 : 0;
        const double took = benchdriver::clickHeaderToRepaintedList(*g_Program->list, column);
        if (took < 0 || g_Program->list->getRowCount() != ITEMS) {
            state.SkipWithError("the list was not repainted with every item");
            return;
        }
        engine = std::max(engine, g_Program->app->getData()->getSortStopWatch().getElapsedSeconds());
        longest = std::max(longest, took);
        state.SetIterationTime(took);
    }
    state.counters["longest_click_ms"] = longest * 1000.0;
    state.counters["longest_engine_sort_ms"] = engine * 1000.0;
}

void BM_HeaderClickToRepaintedList(benchmark::State& state)
{
    headerClicksToRepaintedList(state, false);
}

void BM_HeaderClicksOnTwoColumnsByTurns(benchmark::State& state)
{
    headerClicksToRepaintedList(state, true);
}

BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterByCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterByCategorySortedByText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecheckSortedByDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecheckTurnedRound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderClickToRepaintedList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_HeaderClicksOnTwoColumnsByTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_Program.reset(); // the program goes while its application object still runs
    return 0;
}
