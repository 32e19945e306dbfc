#include "zrdb/ZR_SQLT3_Connection.h"

#include "common/UTF8Conversion.h"
#include "common/crypt/ZRCryptException.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRLoaderThreads.h"
#include "zrdb/ZRRowBatch.h"
#include "zrdb/ZRRecordCipher.h"
#include "zrdb/ZRRecordContextScope.h"
#include "zrdb/ZRSQLObject.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLRowDataSet.h"
#include "zrdb/ZRUnsealedRecords.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <thread>
#include <list>
#include <optional>
#include <variant>
#include <system_error>
#include <vector>

namespace zrdb {

using zrcommon::fromUTF8;
using zrcommon::toUTF8;

namespace {

const char* const kBegin = "BEGIN TRANSACTION";
const char* const kCommit = "COMMIT";
const char* const kRollback = "ROLLBACK";
const wchar_t* const kAlreadyOpen = L"Connection is already opened.";
const wchar_t* const kNotOpened = L"Connection is not opened.";
const wchar_t* const kNotOpen = L"Database is not open.";
const wchar_t* const kEmptyQuery = L"Query string is empty.";
const wchar_t* const kNoObject = L"Failed to create object during read operation.";
const wchar_t* const kRowMissing = L"Cannot update object with id %d, its row is missing from the database.";

// A prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* handle, const std::wstring& text)
    {
        const std::string sql = toUTF8(text);
        if (sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &m_pStatement, nullptr) != SQLITE_OK)
            throw ZRDBException(handle);
        if (!m_pStatement)
            throw ZRDBException(kEmptyQuery);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_pStatement); }

    sqlite3_stmt* get() const { return m_pStatement; }

private:
    sqlite3_stmt* m_pStatement = nullptr;
};

// SQLite takes file names as UTF-8, and a relative name would follow the process's working folder.
// An absolute name also never starts with "file:", which the library would read as a URI.
std::string sqlitePath(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(zrplatform::toFilePath(path), error);
    return error ? toUTF8(path) : absolute.string();
}

std::vector<std::wstring> columnNames(sqlite3_stmt* statement)
{
    std::vector<std::wstring> names(static_cast<size_t>(sqlite3_column_count(statement)));
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = fromUTF8(sqlite3_column_name(statement, static_cast<int>(i)));
    return names;
}

} // namespace

ZR_SQLT3_Connection::~ZR_SQLT3_Connection()
{
    if (handle)
        sqlite3_close_v2(handle);
}

// A failed open leaves SQLite's handle in place, so isOpen stays true until closeConnection.
bool ZR_SQLT3_Connection::openHandle(const std::wstring& filePath, int flags)
{
    return sqlite3_open_v2(sqlitePath(filePath).c_str(), &handle, flags, nullptr) == SQLITE_OK;
}

void ZR_SQLT3_Connection::openConnection(const std::wstring& filePath)
{
    if (handle)
        throw ZRDBException(kAlreadyOpen);
    std::error_code error;
    const auto status = std::filesystem::status(zrplatform::toFilePath(filePath), error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        throw ZRDBException(zrplatform::formatString(L"File %s not found", filePath.c_str()));
    // A file that may not be written opens read-only: it reads, and its first write fails with the reason.
    if (!openHandle(filePath, SQLITE_OPEN_READWRITE))
        throw ZRDBException(L"Failed to open database.");
    path = filePath;
}

void ZR_SQLT3_Connection::createDatabase(const std::wstring& filePath, const std::wstring& schemaSQL)
{
    if (handle)
        throw ZRDBException(kAlreadyOpen);
    if (!openHandle(filePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        throw ZRDBException(handle);
    query(schemaSQL);
}

void ZR_SQLT3_Connection::closeConnection()
{
    if (!handle)
        throw ZRDBException(L"Cannot close the database - handle is invalid");
    sqlite3_close_v2(handle);
    handle = nullptr;
    path.clear();
}

void ZR_SQLT3_Connection::beginTransaction()
{
    if (!handle)
        throw ZRDBException(kNotOpened);
    if (sqlite3_exec(handle, kBegin, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ZRDBException(L"Cannot start transaction.");
}

void ZR_SQLT3_Connection::endTransaction(bool commit)
{
    if (!handle)
        throw ZRDBException(kNotOpened);
    if (sqlite3_exec(handle, commit ? kCommit : kRollback, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ZRDBException(L"Commit transaction failed.");
}

void ZR_SQLT3_Connection::rollBackIfOpen()
{
    if (handle && sqlite3_get_autocommit(handle) == 0)
        sqlite3_exec(handle, kRollback, nullptr, nullptr, nullptr);
}

bool ZR_SQLT3_Connection::tableExists(const char* name)
{
    if (!handle)
        return false;
    Statement statement(handle, L"SELECT name FROM sqlite_master WHERE type='table' AND name=?;");
    sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW || sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT)
        return false;
    const char* column = sqlite3_column_name(statement.get(), 0);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return column && text && std::string(column) == "name" && std::string(text) == name;
}

void ZR_SQLT3_Connection::query(const std::wstring& sql)
{
    if (!handle)
        throw ZRDBException(L"Database connection is invalid.");
    const std::string text = toUTF8(sql);
    beginTransaction();
    if (sqlite3_exec(handle, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const ZRDBException failure(handle);
        rollBackIfOpen();
        throw failure;
    }
    try {
        endTransaction(true);
    } catch (const ZRDBException&) {
        rollBackIfOpen();
        throw;
    }
}

void ZR_SQLT3_Connection::readRecord(sqlite3_stmt* statement, ZRSQLObject* object)
{
    const std::vector<std::wstring> columns = columnNames(statement);
    if (columns.empty() || !object)
        throw ZRDBException(kNoObject);
    ZRRowBatch row(columns.size());
    row.read(statement);
    row.fill(0, columns, *object);
    object->setState(ZRSQLObject::STATE_OK_LOADED);
}

ZR_SQLT3_Connection::PendingWrite ZR_SQLT3_Connection::takeWrite(ZRSQLObject& object)
{
    PendingWrite write;
    // The record is made here and encrypted when the write runs: a store takes its writes under the lock that
    // keeps the objects from changing, and the encryption is most of a record's cost.
    ZRUnsealedRecords unsealed;
    int count = 0;
    try {
        count = object.getUpdateQuery(write.sql, true, false);
    } catch (const ZRDBException&) {
        throw;
    } catch (const zrcommon::ZRException& e) {
        // A record that cannot be written (no key) fails the save as a database error, so the owner rolls back.
        throw ZRDBException(e.message);
    }
    for (int i = 1; i <= count; ++i) {
        const ZRSQLParam& param = object.getParamToBind(i);
        if (!param.isValid())
            throw ZRDBException(L"Param to bind is invalid.");
        if (param.getType() == ZRSQLParam::TYPE_STRING)
            write.values.emplace_back(toUTF8(param.getString()));
        else if (std::optional<std::string> text = unsealed.take(param.getBLOBBuffer()))
            write.values.emplace_back(RecordText(std::move(*text)));
        else
            write.values.emplace_back(param.getBLOBBuffer());
    }
    // A record bound other than as it was made would be written as its placeholder.
    if (unsealed.holdsAny())
        throw ZRDBException(L"A record was made that the row does not bind.");
    write.sqlId = object.getSQLID();
    write.updatesRow = object.getState() == ZRSQLObject::STATE_UPDATE;
    return write;
}

void ZR_SQLT3_Connection::bindValues(sqlite3_stmt* statement, const PendingWrite& write)
{
    for (size_t i = 0; i < write.values.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        int result = SQLITE_OK;
        if (const auto* text = std::get_if<std::string>(&write.values[i])) {
            result = sqlite3_bind_text64(statement, index, text->c_str(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            // The write outlives the statement, so its bytes are not copied again.
            const zrcommon::ZRByteBuffer& buffer = std::get<zrcommon::ZRByteBuffer>(write.values[i]);
            result = sqlite3_bind_blob(statement, index, buffer.data, buffer.length, SQLITE_STATIC);
        }
        // A value SQLite refuses (larger than its limit) would be written as NULL and the record lost.
        if (result != SQLITE_OK)
            throw ZRDBException(sqlite3_db_handle(statement));
    }
}

void ZR_SQLT3_Connection::query(ZRSQLObject* object, bool store, int id)
{
    if (!handle || !object)
        return;
    const ZRRecordContextScope records(getRecordContext());
    if (store) {
        runWrite(takeWrite(*object));
        return;
    }
    std::wstring text;
    const int rowID = id != 0 ? id : object->getSQLID();
    if (rowID == 0)
        throw ZRDBException(L"The object has invalid id.");
    object->getUpdateQuery(text, false, false);
    if (text.empty())
        throw ZRDBException(kEmptyQuery);
    text += zrplatform::formatString(L" WHERE sql_id = %d", rowID);
    Statement statement(handle, text);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        throw ZRDBException(handle);
    readRecord(statement.get(), object);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw ZRDBException(L"Too many items read for single oject");
}

void ZR_SQLT3_Connection::runWrite(PendingWrite write)
{
    for (auto& value : write.values) {
        auto* text = std::get_if<RecordText>(&value);
        if (!text)
            continue;
        const ZRRecordCipher* cipher = ZRRecordContextScope::currentCipher();
        if (!cipher)
            throw ZRDBException(L"ZRSQLXMLDataItem engine not initialized.");
        value = cipher->encryptUtf8(text->utf8);
    }
    Statement statement(handle, write.sql); // refuses an empty text
    bindValues(statement.get(), write);
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW)
        throw ZRDBException(L"Non select query returned row(s).");
    if (result != SQLITE_DONE)
        throw ZRDBException(handle);
    // A row that went behind the program's back would take the change with it; a removal of a row that is
    // gone already has done its work.
    if (write.updatesRow && sqlite3_changes(handle) == 0)
        throw ZRDBException(zrplatform::formatString(kRowMissing, write.sqlId));
}

int ZR_SQLT3_Connection::query(ZRSQLObjectDataSet& dataset, bool store, const std::wstring& where, bool clearFirst)
{
    if (!handle)
        throw ZRDBException(kNotOpen);
    if (store)
        return storePending(takePendingWrites(dataset));
    const ZRRecordContextScope records(getRecordContext());
    try {
        return loadRows(dataset, where, clearFirst);
    } catch (...) {
        // A load in place of what the collection held leaves nothing half read; one that adds to it
        // keeps the rows read before the failure, as pending changes of the others must not go.
        if (clearFirst)
            dataset.clear();
        throw;
    }
}

// The rows of one batch of a load, and the objects the loader threads make of them.
struct ZR_SQLT3_Connection::LoadBatch {
    explicit LoadBatch(size_t columns) : rows(columns) {}

    ZRRowBatch rows;
    std::vector<std::unique_ptr<ZRSQLObject>> objects;
    std::vector<std::exception_ptr> failures;
    std::atomic<size_t> firstFailure{SIZE_MAX}; // rows after it are not made: they are never filed
};

int ZR_SQLT3_Connection::loadRows(ZRSQLObjectDataSet& dataset, const std::wstring& where, bool clearFirst)
{
    if (clearFirst)
        dataset.clear();
    std::wstring text;
    dataset.getReadQuery(text);
    if (text.empty())
        throw ZRDBException(kEmptyQuery);
    if (!where.empty())
        text += L" WHERE " + where;
    Statement statement(handle, text);
    // Every row of the statement has the same columns: their names are converted once, not per row.
    const std::vector<std::wstring> columns = columnNames(statement.get());
    if (columns.empty())
        throw ZRDBException(kNoObject);
    // Rows are read in batches. While this thread reads a batch, the loader threads make the objects of
    // the batch before it (decrypting and parsing the records); this thread then files those in their
    // order while the loaders go on with the batch just read. The outcome (objects, progress, the first
    // failure) is the same as row by row, whatever the number of threads; the two batches bound what is
    // held besides the collection.
    LoadBatch batches[2] = {LoadBatch(columns.size()), LoadBatch(columns.size())};
    std::unique_ptr<ZRLoaderThreads> loaders; // declared after the batches, so it stops before they go
    LoadBatch* reading = &batches[0];
    LoadBatch* started = nullptr;
    int count = 0;
    for (;;) {
        const int result = readBatch(statement.get(), reading->rows);
        std::optional<ZRDBException> failure;
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            failure.emplace(handle);
        LoadBatch* done = nullptr;
        if (started) {
            loaders->finish();
            done = started;
            started = nullptr;
        }
        if (reading->rows.size() > 0) {
            if (!loaders) {
                // A load that fits one batch takes a thread for so many rows only; this thread is one of them.
                const size_t threads = result == SQLITE_ROW
                    ? m_nLoadThreads
                    : std::min<size_t>(m_nLoadThreads, reading->rows.size() / kRowsPerThread);
                loaders = std::make_unique<ZRLoaderThreads>(threads > 1 ? static_cast<unsigned>(threads - 1) : 0,
                                                            ZRRecordContextScope::current());
            }
            startBatch(*loaders, dataset, columns, *reading);
            started = reading;
            reading = reading == &batches[0] ? &batches[1] : &batches[0];
        }
        if (done)
            count = fileBatch(dataset, *done, count);
        if (result == SQLITE_ROW)
            continue;
        // The statement ended, or failed: what was read before is filed first, as row by row.
        if (started) {
            loaders->finish();
            count = fileBatch(dataset, *started, count);
        }
        if (failure)
            throw *failure;
        return count;
    }
}

int ZR_SQLT3_Connection::readBatch(sqlite3_stmt* statement, ZRRowBatch& rows)
{
    for (;;) {
        const int result = sqlite3_step(statement);
        if (result != SQLITE_ROW)
            return result;
        rows.read(statement);
        if (rows.size() == kLoadBatch)
            return SQLITE_ROW;
    }
}

void ZR_SQLT3_Connection::startBatch(ZRLoaderThreads& loaders, ZRSQLObjectDataSet& dataset,
                                     const std::vector<std::wstring>& columns, LoadBatch& batch)
{
    const size_t rows = batch.rows.size();
    batch.objects.clear();
    batch.objects.resize(rows);
    batch.failures.assign(rows, nullptr);
    batch.firstFailure = SIZE_MAX;
    loaders.start(rows, [&dataset, &columns, &batch](size_t i) {
        if (i > batch.firstFailure)
            return;
        try {
            std::unique_ptr<ZRSQLObject> row(dataset.createObject());
            if (!row)
                throw ZRDBException(kNoObject);
            batch.rows.fill(i, columns, *row);
            row->setState(ZRSQLObject::STATE_OK_LOADED);
            batch.objects[i] = dataset.prepareLoaded(*row);
        } catch (...) {
            batch.failures[i] = std::current_exception();
            size_t first = batch.firstFailure;
            while (i < first && !batch.firstFailure.compare_exchange_weak(first, i)) {
            }
        }
    });
}

int ZR_SQLT3_Connection::fileBatch(ZRSQLObjectDataSet& dataset, LoadBatch& batch, int count)
{
    for (size_t i = 0; i < batch.objects.size(); ++i) {
        if (batch.failures[i]) {
            try {
                std::rethrow_exception(batch.failures[i]);
            } catch (const zrcrypt::ZRCryptException&) {
                throw ZRDBException(L"Decryption failed during initialization.");
            } catch (const ZRDBException&) {
                throw;
            } catch (const zrcommon::ZRException& e) {
                throw ZRDBException(e.message);
            }
        }
        try {
            dataset.setLoaded(std::move(batch.objects[i]));
        } catch (const ZRDBException&) {
            throw;
        } catch (const zrcommon::ZRException& e) {
            throw ZRDBException(e.message);
        }
        notifyProgress(++count);
    }
    batch.objects.clear();
    batch.rows.clear();
    return count;
}

std::vector<ZR_SQLT3_Connection::PendingWrite> ZR_SQLT3_Connection::takePendingWrites(ZRSQLObjectDataSet& dataset)
{
    std::list<ZRSQLObject*> pending;
    dataset.getObjectsToUpdate(pending);
    return takeListedWrites(dataset, 0, pending.size());
}

std::vector<ZR_SQLT3_Connection::PendingWrite> ZR_SQLT3_Connection::takeListedWrites(ZRSQLObjectDataSet& dataset,
                                                                                      size_t first, size_t count)
{
    if (!handle)
        throw ZRDBException(kNotOpen);
    // The records are made here, with this database's keys.
    const ZRRecordContextScope records(getRecordContext());
    const size_t listed = dataset.countListed();
    const size_t end = first >= listed ? first : first + std::min(count, listed - first);
    std::vector<PendingWrite> writes;
    writes.reserve(end - first);
    for (size_t i = first; i < end; ++i)
        if (ZRSQLObject* object = dataset.listedObject(i))
            writes.push_back(takeWrite(*object));
    return writes;
}

int ZR_SQLT3_Connection::storePending(std::vector<PendingWrite> writes)
{
    if (!handle)
        throw ZRDBException(kNotOpen);
    // The records are encrypted here, with this database's keys.
    const ZRRecordContextScope records(getRecordContext());
    int count = 0;
    for (PendingWrite& write : writes) {
        runWrite(std::move(write));
        notifyProgress(++count);
    }
    return count;
}

int ZR_SQLT3_Connection::countItemsToLoad(ZRSQLObjectDataSet& dataset)
{
    const std::unique_ptr<ZRSQLObject> sample(dataset.createObject());
    if (!sample)
        return 0;
    std::wstring text;
    sample->getUpdateQuery(text, false, true);
    if (text.empty())
        return 0;
    ZRSQLRowDataSet rows(text);
    query(rows);
    return rows.isEmpty() ? 0 : rows.getRowList().front().getValueAsInt(0);
}

void ZR_SQLT3_Connection::query(ZRSQLRowDataSet& rows)
{
    if (!handle)
        throw ZRDBException(kNotOpen);
    if (rows.getReadQuery().empty())
        throw ZRDBException(kEmptyQuery);
    const std::string text = toUTF8(rows.getReadQuery());
    sqlite3_exec(handle, text.c_str(), &ZR_SQLT3_Connection::QueryCallbackRowDataSet, &rows, nullptr);
}

int ZR_SQLT3_Connection::QueryCallbackRowDataSet(void* rowSet, int columns, char** values, char** names)
{
    if (!rowSet)
        return 1;
    ZRSQLRow row;
    try {
        for (int i = 0; i < columns; ++i)
            row.addValue(names[i], values[i]);
    } catch (const ZRDBException&) {
        return 1; // nothing may unwind through SQLite
    }
    static_cast<ZRSQLRowDataSet*>(rowSet)->append(row);
    return 0;
}

void ZR_SQLT3_Connection::notifyProgress(int count)
{
    notifyListeners([count](ZR_SQLT3_Connection_Listener& listener) { listener.onConnectionProgress(count); });
}

void ZR_SQLT3_Connection::initializeArchive(const std::wstring& password)
{
    auto cipher = std::make_shared<const ZRRecordCipher>(password);
    const std::lock_guard<std::mutex> lock(m_ContextMutex);
    m_Context.cipher = std::move(cipher);
}

void ZR_SQLT3_Connection::deinitializeArchive()
{
    const std::lock_guard<std::mutex> lock(m_ContextMutex);
    m_Context.cipher.reset();
}

std::shared_ptr<const ZRRecordCipher> ZR_SQLT3_Connection::getRecordCipher() const
{
    const std::lock_guard<std::mutex> lock(m_ContextMutex);
    return m_Context.cipher;
}

void ZR_SQLT3_Connection::setRecordContextPart(std::shared_ptr<ZRRecordContextPart> part)
{
    const std::lock_guard<std::mutex> lock(m_ContextMutex);
    m_Context.part = std::move(part);
}

ZRRecordContext ZR_SQLT3_Connection::getRecordContext() const
{
    const std::lock_guard<std::mutex> lock(m_ContextMutex);
    return m_Context;
}

} // namespace zrdb
