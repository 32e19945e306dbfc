// Edits of a category tree of many categories, in an open database: a category of 10,000 children, each child
// holding one item, moved under another and then removed with its subtree (the items taken out of the removed
// categories); and the statistics check of the database-properties dialog, the counts rebuilt from the items and
// compared with the stored ones, over 2,000 and 10,000 categories side by side with one item each. Prints the
// figures of each after the run, and the load average.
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

#include <chrono>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace dataengine;

constexpr int CHILDREN = 10000;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An open database of `count` categories, the n-th of bit n under `parentOf(n)`, and of one item filed under each
// category from the `firstFiled`-th on, counted as the program's stores count it.
std::unique_ptr<Data> makeDatabase(int count, int firstFiled, const std::function<zrcommon::ZRBitMask(int)>& parentOf)
{
    auto data = std::make_unique<Data>(true);
    Entity form(L"Note");
    form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, zrplatform::RECT{10, 10, 300, 30}, false);
    data->saveEntityDef(form);
    Categories& tree = data->getSerializator().getCategories();
    UserDataSet& items = data->getSerializator().getUserDataSet();
    const DatabaseScope scope(*data->getConnection());
    for (int n = 0; n < count; ++n) {
        Category category(zrplatform::formatString(L"Category %d", n), benchdata::nthMask(n), parentOf(n), 0);
        category.setOrder(n + 1);
        if (n >= firstFiled)
            category.changeFormCount(form.defid, true);
        tree.set(&category);
        if (n < firstFiled)
            continue;
        const UserEntity note =
            benchdata::makeItem(form, 2000 + n, zrplatform::formatString(L"Note %d", n), benchdata::nthMask(n));
        items.set(&note);
    }
    return data;
}

std::pair<double, double> g_MoveAndRemove;

void CategoryOf10000Children_MovedThenRemoved(benchmark::State& state)
{
    // Category 0 is the parent, 1 the new parent, the rest its children.
    const std::unique_ptr<Data> data = makeDatabase(CHILDREN + 2, 2, [](int n) {
        return n < 2 ? zrcommon::ZRBitMask() : benchdata::nthMask(0);
    });
    Categories& tree = data->getSerializator().getCategories();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        data->moveCategory(tree.findByMask(benchdata::nthMask(0)), tree.findByMask(benchdata::nthMask(1)));
        const double moved = secondsSince(start);
        start = std::chrono::steady_clock::now();
        data->removeCategory(tree.findByMask(benchdata::nthMask(0)));
        const double removed = secondsSince(start);
        if (tree.getAllCategories().size() != 1 ||
            data->getSerializator().getUserDataSet().countInCategories(benchdata::nthMask(CHILDREN + 2).inverted(
                CHILDREN + 2)) != 0) {
            state.SkipWithError("the subtree was not removed");
            return;
        }
        g_MoveAndRemove = {moved, removed};
        state.SetIterationTime(moved + removed);
    }
    state.counters["moved_s"] = g_MoveAndRemove.first;
    state.counters["removed_s"] = g_MoveAndRemove.second;
}
BENCHMARK(CategoryOf10000Children_MovedThenRemoved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

std::map<int, std::pair<double, double>> g_CheckSeconds;

void StatisticsCheck_CategoriesSideBySide(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::unique_ptr<Data> data = makeDatabase(count, 0, [](int) { return zrcommon::ZRBitMask(); });
    for (auto _ : state) {
        std::list<Category> expected;
        auto start = std::chrono::steady_clock::now();
        data->rebuildCategoryStatistics(expected, nullptr);
        const double rebuilt = secondsSince(start);
        start = std::chrono::steady_clock::now();
        const int issues = data->verifyCategoryStatistics(expected, nullptr, true);
        const double verified = secondsSince(start);
        if (issues != 0 || static_cast<int>(expected.size()) != count) {
            state.SkipWithError("the counts did not agree");
            return;
        }
        g_CheckSeconds[count] = {rebuilt, verified};
        state.SetIterationTime(rebuilt + verified);
    }
    state.counters["rebuilt_s"] = g_CheckSeconds[count].first;
    state.counters["verified_s"] = g_CheckSeconds[count].second;
}
BENCHMARK(StatisticsCheck_CategoriesSideBySide)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (!benchrun::runBenchmarks(argc, argv))
        return 1;
    std::printf("a category of %d children holding an item each: moved under another %.3f s, then removed %.3f s\n",
                CHILDREN, g_MoveAndRemove.first, g_MoveAndRemove.second);
    for (const auto& [count, seconds] : g_CheckSeconds)
        std::printf("the statistics check over %d categories of an item each: counts rebuilt %.3f s, compared and "
                    "stored %.3f s\n",
                    count, seconds.first, seconds.second);
    return 0;
}
