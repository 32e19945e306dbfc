// Loading a database: 100,000 encrypted records of about 1 KiB through a collection, beside the floor of
// reading the same rows with plain SQLite, decrypting them and parsing the same XML; and storing them all
// in one transaction. After the run it prints the load's cost over the floor and the memory the loaded
// collection holds per byte of decrypted record.
//
// The load spreads its records over loader threads, one per core: its cost is the wall time the caller
// waits (the CPU time of all threads is printed beside it). Its memory is counted by the global operator
// new and delete below: they replace the library's for the whole process, so every thread's blocks pass
// through them, and the records, their texts and their XML are all allocated with new. What SQLite
// mallocs for its page cache is the connection's, not the collection's, and is left out.
#include "bench/BenchmarkRun.h"
#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "platform/AllocatorSettings.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "tests/support/TemporaryFolder.h"
#include "zrdb/ZRMaxID.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRRecordCipher.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLXMLDataItem.h"
#include "zrdb/ZR_SQLT3_Connection.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace {

// The bytes held by blocks from operator new, as the allocator gives them (malloc_usable_size), so that a
// block is counted the same when it is freed.
std::atomic<long long> g_HeapBytes{0};

void* allocateCounted(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    g_HeapBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void freeCounted(void* block) noexcept
{
    if (!block)
        return;
    g_HeapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return allocateCounted(size); }
void* operator new[](std::size_t size) { return allocateCounted(size); }
void operator delete(void* block) noexcept { freeCounted(block); }
void operator delete[](void* block) noexcept { freeCounted(block); }
void operator delete(void* block, std::size_t) noexcept { freeCounted(block); }
void operator delete[](void* block, std::size_t) noexcept { freeCounted(block); }

namespace {

using namespace zrdb;
using zrplatform::XMLNode;

constexpr int RECORDS = 100000;
constexpr int FIELDS = 12;
const wchar_t* const PASSWORD = L"correct horse battery staple";

// What a reader takes from a record: its name and how many fields it has.
bool readItem(const XMLNode& root, std::wstring& name, int& fields)
{
    if (!zrcommon::xmlGetAttribute(root, L"name", name))
        return false;
    fields = root.nChildNode(L"field");
    return true;
}

// An item-like record: a name and a dozen fields with values, about 1 KiB of XML.
class BenchRecord : public ZRSQLXMLDataItem {
    ZR_DECLARE_DYNCREATE(BenchRecord)

public:
    BenchRecord() { addParam(ZRSQLParam(L"data", &chunk)); }

    bool initialize(const ZRSQLObject* other) override
    {
        ZRSQLObject::initialize(other);
        const auto* source = static_cast<const BenchRecord*>(other);
        name = source->name;
        fields = source->fields;
        chunk.assign(source->chunk);
        return initialize();
    }

    int getUpdateQuery(std::wstring& out, bool store, bool count) override
    {
        if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE))
            chunk = encryptChunk(zrcommon::xmlToString(toXML()));
        return ZRSQLXMLDataItem::getUpdateQuery(out, store, count);
    }

    XMLNode toXML() const
    {
        XMLNode root = XMLNode::createXMLTopNode(L"item");
        zrcommon::xmlAddAttribute(root, L"name", name);
        for (int i = 0; i < FIELDS; ++i) {
            XMLNode field = root.addChild(L"field");
            zrcommon::xmlAddIntAttribute(field, L"id", i + 1);
            zrcommon::xmlAddAttribute(field, L"value", zrplatform::formatString(L"%s field %d, some typed text of a record", name.c_str(), i));
        }
        return root;
    }

    std::wstring name;
    int fields = 0;
    zrcommon::ZRByteBuffer chunk;

protected:
    bool initialize() override
    {
        if (getState() != STATE_OK_LOADED || chunk.length == 0)
            return true;
        XMLNode root;
        chunkToRootXML(chunk, root);
        return readItem(root, name, fields);
    }
    std::wstring getTableName() const override { return L"t1"; }
};

ZR_IMPLEMENT_DYNCREATE(BenchRecord)

const wchar_t* const SCHEMA = L"CREATE TABLE t1 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n"
                              L"  CREATE TABLE t5 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n";

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of every thread of the process.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const fwktest::TemporaryFolder& folder()
{
    static const fwktest::TemporaryFolder f;
    return f;
}

std::wstring databasePath()
{
    return folder().wide("load.fwx");
}

sqlite3* openReadOnly(const std::wstring& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(zrcommon::toUTF8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

// Hands every stored record chunk of the table, in row order, to onChunk; returns how many there were.
template <class OnChunk>
int forEachChunk(sqlite3* db, OnChunk&& onChunk)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "Select data,sql_id FROM t1", -1, &statement, nullptr);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const zrcommon::ZRByteBuffer chunk(static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0)),
                                           sqlite3_column_bytes(statement, 0));
        onChunk(chunk);
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

long long g_DecryptedBytes = 0;
double g_LoadSeconds = 0, g_LoadCpuSeconds = 0, g_FloorSeconds = 0, g_HeapRatio = 0;

// Hands RECORDS new records to a collection and writes them in one transaction; returns the seconds of the write.
double storeAll(const std::wstring& file)
{
    std::filesystem::remove(zrplatform::toFilePath(file));
    ZR_SQLT3_Connection connection;
    connection.createDatabase(file, SCHEMA);
    connection.initializeArchive(PASSWORD);
    ZRMaxIDDataSet counters{L"t5"};
    ZRSQLObjectDataSet records(BenchRecord::runtimeClass());
    records.initialize(&counters);
    for (int i = 0; i < RECORDS; ++i) {
        BenchRecord record;
        record.name = zrplatform::formatString(L"Item %06d", i);
        records.set(&record);
    }
    const auto start = std::chrono::steady_clock::now();
    connection.beginTransaction();
    connection.query(counters, true, L"", false);
    connection.query(records, true, L"", false);
    connection.endTransaction(true);
    counters.markSaved();
    records.markSaved();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    connection.closeConnection();
    return took.count();
}

void prepareDatabase()
{
    static bool done = false;
    if (done)
        return;
    storeAll(databasePath());
    // The decrypted size of every record, once.
    const ZRRecordCipher cipher(PASSWORD);
    sqlite3* db = openReadOnly(databasePath());
    forEachChunk(db, [&](const zrcommon::ZRByteBuffer& chunk) {
        g_DecryptedBytes += static_cast<long long>(zrcommon::toUTF8(cipher.decryptToString(chunk)).size());
    });
    sqlite3_close_v2(db);
    done = true;
}

void Store_OneTransaction(benchmark::State& state)
{
    const std::wstring file = folder().wide("store.fwx");
    for (auto _ : state)
        state.SetIterationTime(storeAll(file));
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// One pass of the plain floor, on this thread: rows read with SQLite, decrypted and parsed; nothing kept.
// Wall seconds.
double floorPass(sqlite3* db, const ZRRecordCipher& cipher, benchmark::State& state)
{
    const double start = wallSeconds();
    int read = 0;
    forEachChunk(db, [&](const zrcommon::ZRByteBuffer& chunk) {
        const XMLNode root = XMLNode::parseString(cipher.decryptToString(chunk));
        std::wstring name;
        int fields = 0;
        read += readItem(root, name, fields) && fields == FIELDS;
        benchmark::DoNotOptimize(name.data());
    });
    const double took = wallSeconds() - start;
    if (read != RECORDS)
        state.SkipWithError("not every record was read");
    return took;
}

// One load of the table into a collection, on every core; the collection is dropped outside the measured
// time. Wall seconds; the CPU seconds of all threads go to cpuSeconds.
double collectionPass(ZR_SQLT3_Connection& connection, benchmark::State& state, double& cpuSeconds)
{
    ZRMaxIDDataSet counters{L"t5"};
    auto records = std::make_unique<ZRSQLObjectDataSet>(BenchRecord::runtimeClass());
    records->initialize(&counters);
    const long long heapBefore = g_HeapBytes.load();
    const double cpuStart = processCpuSeconds();
    const double start = wallSeconds();
    const int loaded = connection.query(*records, false, L"", true);
    const double took = wallSeconds() - start;
    cpuSeconds = processCpuSeconds() - cpuStart;
    if (loaded != RECORDS)
        state.SkipWithError("not every record was loaded");
    g_HeapRatio = static_cast<double>(g_HeapBytes.load() - heapBefore) / static_cast<double>(g_DecryptedBytes);
    return took;
}

// The two loads alternate, so both meet the same machine; the best pass of each is compared.
void Load_CollectionBesideFloor(benchmark::State& state)
{
    prepareDatabase();
    ZR_SQLT3_Connection connection;
    connection.openConnection(databasePath());
    connection.initializeArchive(PASSWORD);
    const ZRRecordCipher cipher(PASSWORD);
    sqlite3* db = openReadOnly(databasePath());
    g_FloorSeconds = g_LoadSeconds = 1e9;
    for (auto _ : state) {
        g_FloorSeconds = std::min(g_FloorSeconds, floorPass(db, cipher, state));
        double cpuSeconds = 0;
        const double took = collectionPass(connection, state, cpuSeconds);
        if (took < g_LoadSeconds) {
            g_LoadSeconds = took;
            g_LoadCpuSeconds = cpuSeconds;
        }
    }
    sqlite3_close_v2(db);
    connection.closeConnection();
    state.counters["floor_s"] = g_FloorSeconds;
    state.counters["collection_s"] = g_LoadSeconds;
    state.counters["collection_cpu_s"] = g_LoadCpuSeconds;
    state.counters["load_over_floor"] = g_LoadSeconds / g_FloorSeconds;
    state.counters["heap_per_decrypted_byte"] = g_HeapRatio;
}

} // namespace

BENCHMARK(Store_OneTransaction)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(Load_CollectionBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    if (!benchrun::runBenchmarks(argc, argv))
        return 1;
    if (g_FloorSeconds > 0 && g_LoadSeconds > 0)
        std::printf("records %d, decrypted %.1f MiB; best load %.3f s on every core (CPU of all threads %.3f s), "
                    "floor %.3f s on one thread (wall time): load/floor %.2f (goal <= 1.30); "
                    "collection heap of all threads per decrypted byte %.2f (goal <= 2.00)\n",
                    RECORDS, static_cast<double>(g_DecryptedBytes) / 1048576.0, g_LoadSeconds, g_LoadCpuSeconds,
                    g_FloorSeconds, g_LoadSeconds / g_FloorSeconds, g_HeapRatio);
    return 0;
}
