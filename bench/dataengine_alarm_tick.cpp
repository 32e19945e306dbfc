// The main frame's alarm tick: the due items of an open database of 10,000, 100,000 and 1,000,000 items, of
// which one in ten carries an alarm set for later and five are due. The tick runs on the user-interface
// thread once a second, so its cost is a stall of the window every second; it should not grow with the
// database. After the run it prints the cost of one tick at each size, and the load average.
#include "bench/BenchmarkRun.h"
#include "dataengine/Alarm.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "platform/AllocatorSettings.h"
#include "platform/Format.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using namespace dataengine;

constexpr int DUE = 5;
constexpr int ALARM_EVERY = 10;

SYSTEMTIME at(int year, int month, int day, int hour)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    time.wHour = static_cast<std::uint16_t>(hour);
    return time;
}

const SYSTEMTIME NOW = at(2026, 3, 17, 8);

// An open database of `count` reminders: a title and an alarm field each; every tenth alarm set for a later
// day, and DUE of them, spread over the collection, for yesterday.
std::unique_ptr<Data> makeDatabase(int count)
{
    auto data = std::make_unique<Data>(true);
    Entity form(L"Reminder");
    form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, 1, zrplatform::RECT{10, 10, 300, 30}, false);
    const int alarmField = form.addField(L"Alarm", TYPE_ALARM, REP_ALARM, 0, zrplatform::RECT{10, 40, 300, 120}, false).orderid();
    data->saveEntityDef(form);
    const std::wstring later = Alarm(at(2026, 9, 1, 8), Alarm::PERIOD_YEARLY, 0, true).toString();
    const std::wstring due = Alarm(at(2026, 3, 16, 8), Alarm::PERIOD_ONCE, 0, true).toString();
    UserDataSet& items = data->getSerializator().getUserDataSet();
    const DatabaseScope scope(*data->getConnection());
    for (int i = 0; i < count; ++i) {
        UserEntity item;
        item.defid = form.defid;
        item.updateFromDefinition(form, true);
        item.id = 2000 + i;
        for (auto& [orderId, field] : item.fields)
            if (orderId != alarmField)
                field.value = zrplatform::formatString(L"Reminder %07d", i);
        if (i % (count / DUE) == count / DUE / 2)
            item.fields.at(alarmField).value = due;
        else if (i % ALARM_EVERY == 0)
            item.fields.at(alarmField).value = later;
        items.set(&item);
    }
    return data;
}

std::map<int, double> g_TickSeconds;

void AlarmTick(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::unique_ptr<Data> data = makeDatabase(count);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<Entity> found = data->getDueAlarmItems(NOW);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (found.size() != DUE)
            state.SkipWithError("not the due items");
        best = std::min(best, took);
        state.SetIterationTime(took);
    }
    g_TickSeconds[count] = best;
    state.counters["best_tick_us"] = best * 1e6;
}
BENCHMARK(AlarmTick)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (!benchrun::runBenchmarks(argc, argv))
        return 1;
    for (const auto& [count, seconds] : g_TickSeconds)
        std::printf("alarm tick at %d items (%d due): best %.1f us (wall time)\n", count, DUE, seconds * 1e6);
    return 0;
}
