#include "zrdb/ZR_SQLT3_Connection.h"

#include "common/UTF8Conversion.h"
#include "common/crypt/ZRCryptException.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRRecordContextScope.h"
#include "zrdb/ZRSQLObject.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLRowDataSet.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>
#include <list>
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

// File names are UTF-8 bytes: a path made from wide text would be converted by the process locale,
// which fails for any name beyond ASCII under the C locale.
std::filesystem::path filePathOf(const std::wstring& path)
{
    return std::filesystem::path(toUTF8(path));
}

// SQLite takes file names as UTF-8, and a relative name would follow the process's working folder.
// An absolute name also never starts with "file:", which the library would read as a URI.
std::string sqlitePath(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(filePathOf(path), error);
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
    if (sqlite3_open_v2(sqlitePath(filePath).c_str(), &handle, flags, nullptr) != SQLITE_OK)
        return false;
    // A write-protected file opens read-only without complaint; say so now, not at the first save.
    if (sqlite3_db_readonly(handle, "main") == 1)
        throw ZRDBException(SQLITE_READONLY, fromUTF8(sqlite3_errstr(SQLITE_READONLY)));
    return true;
}

void ZR_SQLT3_Connection::openConnection(const std::wstring& filePath)
{
    if (handle)
        throw ZRDBException(kAlreadyOpen);
    std::error_code error;
    const auto status = std::filesystem::status(filePathOf(filePath), error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        throw ZRDBException(zrplatform::formatString(L"File %s not found", filePath.c_str()));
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
    readRecord(statement, columnNames(statement), object);
}

void ZR_SQLT3_Connection::readRecord(sqlite3_stmt* statement, const std::vector<std::wstring>& columns, ZRSQLObject* object)
{
    if (columns.empty() || !object)
        throw ZRDBException(kNoObject);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const std::wstring& name = columns[static_cast<size_t>(i)];
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            object->updateFromInt(name, sqlite3_column_int(statement, i));
            break;
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, i));
            const zrcommon::ZRByteBuffer buffer(bytes, sqlite3_column_bytes(statement, i));
            object->updateFromBLOB(name, buffer);
            break;
        }
        case SQLITE_TEXT:
            object->updateFromString(name, fromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            break;
        default:
            break;
        }
    }
    object->setState(ZRSQLObject::STATE_OK_LOADED);
}

ZR_SQLT3_Connection::PendingWrite ZR_SQLT3_Connection::takeWrite(ZRSQLObject& object)
{
    PendingWrite write;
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
        else
            write.values.emplace_back(param.getBLOBBuffer());
    }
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

void ZR_SQLT3_Connection::runWrite(const PendingWrite& write)
{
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
    // Rows are read in batches; decrypting and parsing a batch is spread over the loader threads, and the
    // rows are filed in their order, so the outcome (objects, progress, the first failure) is the same as
    // row by row. A batch bounds what is held besides the collection.
    std::vector<std::unique_ptr<ZRSQLObject>> batch;
    batch.reserve(kLoadBatch);
    int count = 0;
    for (;;) {
        const int result = sqlite3_step(statement.get());
        if (result == SQLITE_DONE)
            break;
        if (result != SQLITE_ROW)
            throw ZRDBException(handle);
        std::unique_ptr<ZRSQLObject> row(dataset.createObject());
        if (!row)
            throw ZRDBException(kNoObject);
        readRecord(statement.get(), columns, row.get());
        batch.push_back(std::move(row));
        if (batch.size() == kLoadBatch)
            count = fileBatch(dataset, batch, count);
    }
    return fileBatch(dataset, batch, count);
}

int ZR_SQLT3_Connection::fileBatch(ZRSQLObjectDataSet& dataset, std::vector<std::unique_ptr<ZRSQLObject>>& rows,
                                   int count)
{
    std::vector<std::unique_ptr<ZRSQLObject>> prepared(rows.size());
    std::vector<std::exception_ptr> failures(rows.size());
    const auto prepare = [&](size_t i) {
        try {
            prepared[i] = dataset.prepareLoaded(*rows[i]);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    const unsigned threads = std::min<size_t>(m_nLoadThreads, rows.size() / kRowsPerThread);
    if (threads < 2) {
        for (size_t i = 0; i < rows.size(); ++i) {
            prepare(i);
            if (failures[i])
                break; // the rows after a failure are never filed
        }
    } else {
        // Each loader reads the records with this database's keys and context, as this thread does.
        const ZRRecordContext context = ZRRecordContextScope::current();
        std::atomic<size_t> next{0};
        const auto loader = [&] {
            const ZRRecordContextScope records(context);
            for (size_t first; (first = next.fetch_add(kRowsPerTurn)) < rows.size();)
                for (size_t i = first; i < std::min(first + kRowsPerTurn, rows.size()); ++i)
                    prepare(i);
        };
        std::vector<std::thread> loaders;
        for (unsigned t = 1; t < threads; ++t)
            loaders.emplace_back(loader);
        loader();
        for (std::thread& thread : loaders)
            thread.join();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].reset();
        if (failures[i]) {
            try {
                std::rethrow_exception(failures[i]);
            } catch (const zrcrypt::ZRCryptException&) {
                throw ZRDBException(L"Decryption failed during initialization.");
            } catch (const ZRDBException&) {
                throw;
            } catch (const zrcommon::ZRException& e) {
                throw ZRDBException(e.message);
            }
        }
        try {
            dataset.setLoaded(std::move(prepared[i]));
        } catch (const ZRDBException&) {
            throw;
        } catch (const zrcommon::ZRException& e) {
            throw ZRDBException(e.message);
        }
        notifyProgress(++count);
    }
    rows.clear();
    return count;
}
std::vector<ZR_SQLT3_Connection::PendingWrite> ZR_SQLT3_Connection::takePendingWrites(ZRSQLObjectDataSet& dataset)
{
    if (!handle)
        throw ZRDBException(kNotOpen);
    // The records are encrypted here, with this database's keys.
    const ZRRecordContextScope records(getRecordContext());
    std::list<ZRSQLObject*> pending;
    dataset.getObjectsToUpdate(pending);
    std::vector<PendingWrite> writes;
    writes.reserve(pending.size());
    for (ZRSQLObject* object : pending)
        writes.push_back(takeWrite(*object));
    return writes;
}

int ZR_SQLT3_Connection::storePending(const std::vector<PendingWrite>& writes)
{
    if (!handle)
        throw ZRDBException(kNotOpen);
    int count = 0;
    for (const PendingWrite& write : writes) {
        runWrite(write);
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
