// Opening a database of 100,000 items end to end (header test, connection, load of every record) beside two
// floors on one thread: the project's (plain SQLite, the record cipher's text, the project's XML nodes) and a
// bare one (plain SQLite, decryption to bytes, one TinyXML parse of those bytes); and saving one changed item
// in a database of 10 items and of 100,000. After the run it prints the open's cost over each floor, the
// memory the loaded database holds per byte of decrypted record, and the cost of saving one item at both sizes.
// The memory is counted by this program's own operator new over every thread (the loaders allocate in
// arenas of their own, which the allocator's statistics of the main arena never see), in a pass of its own
// so that the count never slows a timed open.
#include "common/UTF8Conversion.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "platform/AllocatorSettings.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/XMLNode.h"
#include "bench/BigDatabase.h"
#include "common/crypt/ZRPasswordKey.h"
#include "tests/support/TemporaryFolder.h"
#include "zrdb/ZRRecordCipher.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// Live heap bytes, each block with its allocator header, counted while g_Counting is set: what the heap
// holds more after a window than before it, whichever thread allocated or freed.
std::atomic<bool> g_Counting{false};
std::atomic<long long> g_LiveBytes{0};

long long blockBytes(void* block)
{
    return static_cast<long long>(malloc_usable_size(block) + sizeof(size_t));
}

} // namespace

void* operator new(size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    if (g_Counting.load(std::memory_order_relaxed))
        g_LiveBytes += blockBytes(block);
    return block;
}

void operator delete(void* block) noexcept
{
    if (block && g_Counting.load(std::memory_order_relaxed))
        g_LiveBytes -= blockBytes(block);
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

namespace {

using namespace dataengine;

constexpr int ITEMS = 100000;
const wchar_t* const PASSWORD = L"correct horse battery staple";

const fwktest::TemporaryFolder& folder()
{
    static const fwktest::TemporaryFolder f;
    return f;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void writeDatabase(const std::wstring& path, int count) { benchdata::writeDatabase(path, count, PASSWORD); }

std::wstring bigDatabase()
{
    static const std::wstring path = [] {
        const std::wstring file = folder().wide("big.fwx");
        writeDatabase(file, ITEMS);
        return file;
    }();
    return path;
}

long long g_DecryptedBytes = 0;
double g_OpenSeconds = 0, g_OpenCpuSeconds = 0, g_FloorSeconds = 0, g_BareFloorSeconds = 0, g_HeapRatio = 0;

// The CPU time of every thread of the process so far: on a shared machine the open's wall time follows the
// other load, its CPU time much less.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Every item record of the file, read with plain SQLite on this thread; `record` gets each stored chunk.
template <typename Record> double forEachItemRecord(const std::wstring& path, Record record)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(zrcommon::toUTF8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "Select data,sql_id FROM t1", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        record(static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0)),
               sqlite3_column_bytes(statement, 0));
    sqlite3_finalize(statement);
    const double took = secondsSince(start);
    sqlite3_close_v2(db);
    return took;
}

// The item records as the project's floor reads them: the record cipher's text, the project's XML nodes.
double floorPass(const std::wstring& path, bool countBytes)
{
    const zrdb::ZRRecordCipher cipher(PASSWORD);
    return forEachItemRecord(path, [&](const unsigned char* bytes, int length) {
        const std::wstring text = cipher.decryptToString(zrcommon::ZRByteBuffer(bytes, length));
        const zrplatform::XMLNode root = zrplatform::XMLNode::parseString(text);
        benchmark::DoNotOptimize(root.nChildNode());
        if (countBytes)
            g_DecryptedBytes += static_cast<long long>(zrcommon::toUTF8(text).size());
    });
}

// The bare floor: the decrypted bytes and one TinyXML parse of them, nothing converted or copied.
double bareFloorPass(const std::wstring& path)
{
    const zrcrypt::ZRAESEncDec decryption = zrcrypt::keyedWithPassword(PASSWORD);
    return forEachItemRecord(path, [&](const unsigned char* bytes, int length) {
        const zrcommon::ZRByteBuffer plain = decryption.decrypt(bytes, length);
        TiXmlDocument document;
        document.Parse(std::string(reinterpret_cast<const char*>(plain.data), static_cast<size_t>(plain.length)).c_str(),
                       nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(document.RootElement());
    });
}

// One open end to end, as the shell does it; the loaded database is dropped outside the measured time.
// Counting, it leaves in g_LiveBytes what the open database holds on the heap more than a closed one.
double openPass(const std::wstring& path, benchmark::State& state, bool counting, double* cpuSeconds = nullptr)
{
    auto data = std::make_unique<Data>(true);
    g_LiveBytes = 0;
    g_Counting = counting;
    const double cpuStart = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int result = data->openDatabase(path, false);
    if (result == 0) {
        data->setPassword(PASSWORD);
        result = data->runUpdate(false, path);
    }
    const double took = secondsSince(start);
    if (cpuSeconds)
        *cpuSeconds = processCpuSeconds() - cpuStart;
    g_Counting = false;
    if (result != 0 || data->getSerializator().getUserDataSet().size() != ITEMS)
        state.SkipWithError("the database did not load");
    return took;
}

// The two alternate, so both meet the same machine; the best pass of each is compared.
void Open_DatabaseBesideFloor(benchmark::State& state)
{
    const std::wstring path = bigDatabase();
    if (g_DecryptedBytes == 0) {
        floorPass(path, true);
        openPass(path, state, true);
        g_HeapRatio = static_cast<double>(g_LiveBytes) / static_cast<double>(g_DecryptedBytes);
    }
    g_FloorSeconds = g_BareFloorSeconds = g_OpenSeconds = g_OpenCpuSeconds = 1e9;
    for (auto _ : state) {
        g_FloorSeconds = std::min(g_FloorSeconds, floorPass(path, false));
        g_BareFloorSeconds = std::min(g_BareFloorSeconds, bareFloorPass(path));
        double cpu = 0;
        const double open = openPass(path, state, false, &cpu);
        g_OpenSeconds = std::min(g_OpenSeconds, open);
        g_OpenCpuSeconds = std::min(g_OpenCpuSeconds, cpu);
        state.SetIterationTime(open);
    }
    state.counters["floor_s"] = g_FloorSeconds;
    state.counters["open_s"] = g_OpenSeconds;
    state.counters["open_cpu_s"] = g_OpenCpuSeconds;
    state.counters["bare_floor_s"] = g_BareFloorSeconds;
    state.counters["open_over_floor"] = g_OpenSeconds / g_FloorSeconds;
    state.counters["open_over_bare_floor"] = g_OpenSeconds / g_BareFloorSeconds;
    state.counters["heap_per_decrypted_byte"] = g_HeapRatio;
    state.counters["decrypted_MiB"] = static_cast<double>(g_DecryptedBytes) / (1 << 20);
}
BENCHMARK(Open_DatabaseBesideFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

double g_SaveSeconds[2] = {0, 0};

// Saves one changed item of an open database of `count` items, again and again.
void Save_OneChangedItem(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::wstring path = count == ITEMS ? bigDatabase() : folder().wide("small.fwx");
    if (count != ITEMS)
        writeDatabase(path, count);
    Data data(true);
    if (data.openDatabase(path, false) != 0)
        state.SkipWithError("the database did not open");
    data.setPassword(PASSWORD);
    if (data.runUpdate(false, path) != 0)
        state.SkipWithError("the database did not load");
    UserDataSet& items = data.getSerializator().getUserDataSet();
    double best = 1e9;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UserEntity item = *items.findById(2000 + count / 2);
        item.name = zrplatform::formatString(L"changed %d", ++round);
        item.setUpdated();
        {
            const DatabaseScope scope(*data.getConnection());
            items.set(&item);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (data.runUpdate(true, std::wstring()) != 0)
            state.SkipWithError("the save failed");
        const double took = secondsSince(start);
        best = std::min(best, took);
        state.SetIterationTime(took);
    }
    g_SaveSeconds[count == ITEMS ? 1 : 0] = best;
    state.counters["save_s"] = best;
}
BENCHMARK(Save_OneChangedItem)->Arg(10)->Arg(ITEMS)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("load average %.2f, %.2f, %.2f\n", load[0], load[1], load[2]);
    if (g_FloorSeconds > 0) {
        std::printf("open 100,000 items, best of 5: %.3f s; the project's floor %.3f s, open/floor = %.2f (goal <= 0.5 "
                    "on 8 cores); the bare floor %.3f s, open/bare floor = %.2f (goal <= 0.4)\n",
                    g_OpenSeconds, g_FloorSeconds, g_OpenSeconds / g_FloorSeconds, g_BareFloorSeconds,
                    g_OpenSeconds / g_BareFloorSeconds);
        std::printf("CPU time of the open, all threads, best of 5: %.3f s (%.2f times the bare floor)\n", g_OpenCpuSeconds,
                    g_OpenCpuSeconds / g_BareFloorSeconds);
        std::printf("memory of the loaded database: %.1f MiB for %.1f MiB decrypted, memory/decrypted = %.2f (goal <= 2)\n",
                    g_HeapRatio * static_cast<double>(g_DecryptedBytes) / (1 << 20),
                    static_cast<double>(g_DecryptedBytes) / (1 << 20), g_HeapRatio);
    }
    if (g_SaveSeconds[0] > 0 && g_SaveSeconds[1] > 0)
        std::printf("save one changed item: %.2f ms at 10 items, %.2f ms at 100,000 items (ratio %.2f)\n",
                    g_SaveSeconds[0] * 1e3, g_SaveSeconds[1] * 1e3, g_SaveSeconds[1] / g_SaveSeconds[0]);
    return 0;
}
