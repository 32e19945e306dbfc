#pragma once
#include "common/ZRByteBuffer.h"
#include "common/ZRGenericNotifier.h"
#include "zrdb/ZRRecordContext.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zrdb {

class ZRSQLObject;
class ZRLoaderThreads;
class ZRRowBatch;
class ZRSQLObjectDataSet;
class ZRSQLRowDataSet;

// One open SQLite database file, and the keys of its records. Moves whole collections and single objects
// between memory and tables; every value but an integer travels as a bound parameter.
// Not synchronised except for the record context: callers decide which thread uses a connection.
class ZR_SQLT3_Connection : public zrcommon::ZRGenericNotifier<ZR_SQLT3_Connection_Listener> {
public:
    ZR_SQLT3_Connection() = default;
    ZR_SQLT3_Connection(const ZR_SQLT3_Connection&) = delete;
    ZR_SQLT3_Connection& operator=(const ZR_SQLT3_Connection&) = delete;
    // Closes a connection its owner left open, so the file is never held after its connection is gone.
    ~ZR_SQLT3_Connection();

    void openConnection(const std::wstring& path);
    void closeConnection();
    void createDatabase(const std::wstring& path, const std::wstring& schemaSQL);
    bool isOpen() const { return handle != nullptr; }
    const std::wstring& getDatabaseFilePath() const { return path; }

    void beginTransaction();
    void endTransaction(bool commit);

    bool tableExists(const char* name);
    // Runs SQL that returns no rows inside a transaction of its own; a failure rolls it back.
    void query(const std::wstring& sql);
    void query(ZRSQLObject* object, bool store, int id);
    // Loads the table (or the rows `where` selects) into the collection, or writes every pending object of
    // the collection. A store only writes: the owner calls markSaved on each collection after COMMIT. A load
    // with clearFirst that fails leaves the collection empty.
    int query(ZRSQLObjectDataSet& dataset, bool store, const std::wstring& where, bool clearFirst);

    // A record's UTF-8 text, taken with its object and encrypted when its write runs; wiped when it goes.
    struct RecordText {
        explicit RecordText(std::string text) : utf8(std::move(text)) {}
        RecordText(RecordText&&) noexcept = default;
        RecordText& operator=(RecordText&&) noexcept = default;
        ~RecordText() { zrcommon::secureZero(utf8.data(), utf8.size()); }
        std::string utf8;
    };
    // One object's write as it stood when it was taken: the statement and copies of the values it binds,
    // so that the object may change, or go, while the write runs.
    struct PendingWrite {
        std::wstring sql;
        std::vector<std::variant<std::string, zrcommon::ZRByteBuffer, RecordText>> values; // texts as UTF-8
        int sqlId = 0;
        bool updatesRow = false; // the row must be there
    };
    // The writes of every pending object of the collection, taken while the caller keeps the collection
    // from changing; storePending encrypts their records and runs them afterwards, while the collection may
    // change again. A store of a collection is the two in a row.
    std::vector<PendingWrite> takePendingWrites(ZRSQLObjectDataSet& dataset);
    // The same in slices, for a caller that lets the collection change between them: the writes of the objects at
    // [first, first + count) of the collection's last listing (getObjectsToUpdate) that it still files.
    std::vector<PendingWrite> takeListedWrites(ZRSQLObjectDataSet& dataset, size_t first, size_t count);
    int storePending(std::vector<PendingWrite> writes);
    int countItemsToLoad(ZRSQLObjectDataSet& dataset);
    // Row queries never report SQLite errors: a failing query leaves the rows read before it failed.
    void query(ZRSQLRowDataSet& rows);

    // Keys the records of this database. A new key replaces the old one as a whole; an operation already
    // running keeps the key it started with.
    void initializeArchive(const std::wstring& password);
    void deinitializeArchive();
    std::shared_ptr<const ZRRecordCipher> getRecordCipher() const;
    // How many threads decrypt and read the rows of a load (1: the calling thread alone). The outcome of a
    // load is the same whatever the number.
    void setLoadThreads(unsigned threads) { m_nLoadThreads = std::max(1u, threads); }
    // What the layer above lends every record this connection reads or writes (null removes it). Like a
    // key, a new part replaces the old one for the operations that start after it.
    void setRecordContextPart(std::shared_ptr<ZRRecordContextPart> part);
    // The keys and part the next operation on the records works with; open a ZRRecordContextScope with it
    // to touch this database's records outside the connection's own operations.
    ZRRecordContext getRecordContext() const;

protected:
    void readRecord(sqlite3_stmt* statement, ZRSQLObject* object);
    PendingWrite takeWrite(ZRSQLObject& object);
    void bindValues(sqlite3_stmt* statement, const PendingWrite& write);
    static int QueryCallbackRowDataSet(void* rowSet, int columns, char** values, char** names);

private:
    struct LoadBatch;

    bool openHandle(const std::wstring& path, int flags);
    void notifyProgress(int count);
    int loadRows(ZRSQLObjectDataSet& dataset, const std::wstring& where, bool clearFirst);
    // Copies rows out of the statement until the batch is full (SQLITE_ROW) or the statement ends
    // (SQLITE_DONE, or the failure).
    static int readBatch(sqlite3_stmt* statement, ZRRowBatch& rows);
    // Has the loaders make the objects of the batch's rows.
    static void startBatch(ZRLoaderThreads& loaders, ZRSQLObjectDataSet& dataset,
                           const std::vector<std::wstring>& columns, LoadBatch& batch);
    // Files the batch's objects in their order, up to the first row that failed; answers the rows filed
    // so far.
    int fileBatch(ZRSQLObjectDataSet& dataset, LoadBatch& batch, int count);
    // Encrypts the write's record texts, then runs it.
    void runWrite(PendingWrite write);
    void rollBackIfOpen();

    static constexpr size_t kLoadBatch = 1024;
    static constexpr size_t kRowsPerThread = 256; // fewer rows per loader are not worth a thread

    std::wstring path;
    sqlite3* handle = nullptr;
    unsigned m_nLoadThreads = std::max(1u, std::thread::hardware_concurrency());
    mutable std::mutex m_ContextMutex;
    ZRRecordContext m_Context;
};

} // namespace zrdb
