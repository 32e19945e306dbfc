/*
 * Moves the database's collections between memory and the connection supplied by the owner, and
 * keeps the header, properties and attachment keys that the records work with. serialize counts
 * the work, then runPass walks m_DataSets in its fixed order, loading set by set or saving inside
 * one transaction. Header changes go through refreshHeader, property changes through
 * publishRecordProperties and new keys through attachRecords. During a save m_ListenersMutex is
 * held only while collections are read or marked, not while rows are written, and m_bBusy holds
 * back change notices for the whole pass.
 */
#include "dataengine/DBSerializator.h"

#include "common/UTF8Conversion.h"
#include "common/ZRLog.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/DBSerializatorListener.h"
#include "dataengine/Entity.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/DatabaseException.h"
#include "dataengine/SearchData.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRMaxID.h"
#include "zrdb/ZR_SQLT3_Connection.h"

#include <algorithm>
#include <list>
#include <optional>
#include <utility>

namespace dataengine {

namespace {

constexpr int LOG_ERROR = 10002;
constexpr int LOG_INFO = 10006;

const wchar_t* const kNotInitialized = L"Database connection not initialized.";

// The id counters are looked up under this name; a record class without a name gives an empty one.
std::wstring classNameOf(const zrdb::ZRSQLObjectDataSet& set)
{
    const zrdb::ZRRuntimeClass record = set.getRuntimeClass();
    return zrcommon::fromUTF8(record.className ? record.className : "");
}

// The header every database starts with until its own is read: version 4.0, file version -1.-1, no password.
const FileHeader& defaultFileHeader()
{
    static const FileHeader header;
    return header;
}

// The raw row of table t2, so that a block that does not parse is told apart from a failed read.
class FileHeaderRow : public zrdb::ZRSQLObject {
    ZR_DECLARE_DYNCREATE(FileHeaderRow)

public:
    FileHeaderRow() { addParam(zrdb::ZRSQLParam(L"data", &block)); }

    // The cast relies on the rows coming from a set made with this class's own runtime class, as
    // in checkFileHeader.
    bool initialize(const zrdb::ZRSQLObject* other) override
    {
        zrdb::ZRSQLObject::initialize(other);
        block.assign(static_cast<const FileHeaderRow*>(other)->block);
        return true;
    }

    zrcommon::ZRByteBuffer block;

protected:
    bool initialize() override { return true; }
    std::wstring getTableName() const override { return L"t2"; }
};

ZR_IMPLEMENT_DYNCREATE(FileHeaderRow)

// Clears the busy flag on every way out of a pass or header test.
class BusyScope {
public:
    // The flag is no counter, so scopes on the same flag must not nest: the end of the inner one
    // would clear it for the outer one too.
    explicit BusyScope(std::atomic<bool>& busy) : m_bBusy(busy) { m_bBusy = true; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() { m_bBusy = false; }

private:
    std::atomic<bool>& m_bBusy;
};

} // namespace

// The line breaks inside the text matter to SQL as well: each "--" remark runs to the end of its
// line, so without the "\n" after it the closing bracket of t1 or t4 would become part of the
// remark.
const std::wstring& DBSerializator::getSchemaSQL()
{
    // Stored files were made with exactly this text; keep it byte for byte.
    static const std::wstring schema =
        L"CREATE TABLE t1 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR --name of this column MUST be the same as "
        L"in entitydefs table \n); \n--file header table \n"
        L"CREATE TABLE t2 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR     ); \n"
        L"CREATE TABLE t3 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR     ); \n"
        L"CREATE TABLE t4 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR --name of this column MUST be the same as "
        L"in userdata table \n); \n"
        L"  CREATE TABLE t5 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n"
        L"  CREATE TABLE t6 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n"
        L"CREATE TABLE t7 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n" +
        getPicturesTableSQL() + getFilesTableSQL();
    return schema;
}

const std::wstring& DBSerializator::getPicturesTableSQL()
{
    static const std::wstring text = L"CREATE TABLE t8 (   sql_id INTEGER PRIMARY KEY,   data BLOB,   type INTEGER );";
    return text;
}

const std::wstring& DBSerializator::getFilesTableSQL()
{
    static const std::wstring text = L"CREATE TABLE t9 (   sql_id INTEGER PRIMARY KEY,   data BLOB,   data2 BLOB ); ";
    return text;
}

DBSerializator::DBSerializator(bool noDefaults)
    : m_MaxIDs(L"t5"), m_FileHeaderSet(FileHeader::runtimeClass()), m_PropertiesSet(Properties::runtimeClass()),
      m_pRecordProperties(std::make_shared<const Properties>())
{
    // Comes before anything that may ask for the properties, because getProperties locks this
    // mutex.
    if (!m_ListenersMutex.create())
        throw zrcommon::ZRException(L"Creation of listeners mutex failed.");
    m_pCategories = std::make_unique<Categories>(*this, noDefaults);

    // Load and save both follow this order. The header and the properties stand first because the
    // records after them are read with the password, masks and keys those two carry.
    m_DataSets = {&m_FileHeaderSet, &m_PropertiesSet, &m_ResourceItems, &m_MaxIDs, m_pCategories.get(),
                  &m_EntityDefs,    &m_UserData,      &m_Images,        &m_Files};

    // The default category tree takes its masks from the properties and its icons from the resource items.
    for (zrdb::ZRSQLObjectDataSet* set :
         std::initializer_list<zrdb::ZRSQLObjectDataSet*>{&m_PropertiesSet, &m_ResourceItems, m_pCategories.get(),
                                                         &m_UserData, &m_EntityDefs, &m_FileHeaderSet, &m_Images,
                                                         &m_Files})
        set->initialize(&m_MaxIDs);

    const FileHeader header;
    m_FileHeaderSet.set(&header);
    refreshHeader();

    auto* listener = static_cast<zrdb::ZRSQLObjectDataSet_Listener*>(this);
    for (zrdb::ZRSQLObjectDataSet* set : m_DataSets)
        set->addListener(listener);
    // Counter changes are no data changes.
    m_MaxIDs.removeListener(listener);
}

DBSerializator::~DBSerializator()
{
    // Cleared first because emptying the sets reports changes and attaches records again; with no
    // listener both onDataSetChanged and attachRecords do nothing.
    m_pListener = nullptr; // the owner is going
    clearAll(true);
}

void DBSerializator::setListener(DBSerializatorListener* listener)
{
    m_pListener = listener;
    attachRecords();
}

void DBSerializator::attachRecords()
{
    // Having no connection yet is no error: setListener and each later publishing of properties or
    // keys come through here again.
    zrdb::ZR_SQLT3_Connection* connection = m_pListener ? m_pListener->getConnection() : nullptr;
    if (!connection)
        return;
    // The lookup below refers to the live collection instead of a copy, so it also finds forms
    // loaded later; it must not be called once this object is gone.
    const EntityDefsDataSet& forms = m_EntityDefs;
    std::shared_ptr<const Properties> properties;
    {
        // Only the pointer is copied under the mutex. The block ends the lock before
        // attachDatabase is called.
        ZRMutexLocker lock(m_ListenersMutex);
        lock.lock();
        properties = m_pRecordProperties;
    }
    attachDatabase(
        *connection, m_Header, std::move(properties),
        [&forms](int defid) { return forms.findByDefId(defid); },
        m_pAttachments);
}

void DBSerializator::initializeAttachments()
{
    // The password is taken from the published properties, so new properties must be published
    // before this is called. Replacing the pointer leaves a cipher that someone still holds
    // unchanged.
    m_pAttachments = std::make_shared<const AttachmentCipher>(getProperties()->getFilesPassword());
    attachRecords();
}

// For callers that cannot go on without a database; queryObject and loadObjectsById test for the
// connection themselves and return quietly.
zrdb::ZR_SQLT3_Connection* DBSerializator::openConnection()
{
    zrdb::ZR_SQLT3_Connection* connection = m_pListener ? m_pListener->getConnection() : nullptr;
    if (!connection || !connection->isOpen())
        throw zrcommon::ZRException(kNotInitialized);
    return connection;
}

void DBSerializator::serialize(bool store, const std::function<void()>& committed)
{
    m_bStore = store;
    m_nProgressTotal = 0;
    // Throws before anything is cleared, so a load without an open connection leaves the
    // collections as they were.
    zrdb::ZR_SQLT3_Connection* connection = openConnection();
    const BusyScope busy(m_bBusy);

    int count = 0;
    if (store) {
        // Counting walks collections that other threads may be editing. It also throws 21 or 22
        // here, before a transaction has begun.
        ZRMutexLocker lock(m_ListenersMutex);
        lock.lock();
        count = countItemsToSave();
    } else {
        // The header is kept for now; the rows of the other sets are dropped before their tables
        // are counted and read.
        clearAll(false);
        for (zrdb::ZRSQLObjectDataSet* set : m_DataSets)
            if (isLoadedWithTheDatabase(*set))
                count += connection->countItemsToLoad(*set);
    }
    // A save with nothing pending still runs `committed`, so the caller's last step happens either
    // way. A load that counts no rows ends here with the collections emptied and without the
    // checks of runPass.
    if (count < 1) {
        if (store && committed)
            committed();
        return;
    }

    // The same base-class pointer is used to add and to remove the listener. It comes off on
    // failure too, so that later queries on this connection do not report progress for a finished
    // pass.
    auto* progressListener = static_cast<zrdb::ZR_SQLT3_Connection_Listener*>(this);
    connection->addListener(progressListener);
    try {
        m_pListener->setTotal(count);
        runPass(*connection, store, committed);
    } catch (...) {
        connection->removeListener(progressListener);
        throw;
    }
    connection->removeListener(progressListener);
    ZRLogPrint(LOG_INFO, "{DBSerializator::serialize} Serializaton completed.");
}

// Expects the lock released and returns with it released. An exception can leave it either way,
// which the handler in runPass allows for.
int DBSerializator::storeInSlices(zrdb::ZR_SQLT3_Connection& connection, zrdb::ZRSQLObjectDataSet& set,
                                 ZRMutexLocker& lock)
{
    // Taken all at once, 100,000 changed items held every window waiting on the lock for more than a second.
    constexpr size_t WRITES_TAKEN_AT_ONCE = 1000;
    lock.lock();
    std::list<zrdb::ZRSQLObject*> listed;
    // Just the count is used here; the slices are addressed by position in the listing. With 2,500
    // pending objects they start at 0, 1000 and 2000, and the last one takes 500.
    const auto count = static_cast<size_t>(set.getObjectsToUpdate(listed));
    lock.unlock();
    int written = 0;
    for (size_t first = 0; first < count; first += WRITES_TAKEN_AT_ONCE) {
        lock.lock();
        std::vector<zrdb::ZR_SQLT3_Connection::PendingWrite> writes =
            connection.takeListedWrites(set, first, WRITES_TAKEN_AT_ONCE);
        lock.unlock();
        // Runs without the lock, so other threads can edit while the rows go to the file.
        const int stored = connection.storePending(std::move(writes));
        // The next slice's progress counts on from here.
        m_nProgressTotal += stored;
        written += stored;
    }
    return written;
}

void DBSerializator::runPass(zrdb::ZR_SQLT3_Connection& connection, bool store, const std::function<void()>& committed)
{
    if (!store) {
        for (zrdb::ZRSQLObjectDataSet* set : m_DataSets) {
            if (!isLoadedWithTheDatabase(*set))
                continue;
            loadSet(connection, *set);
            // The records that follow are read with the header, properties and keys just read.
            if (set == &m_FileHeaderSet)
                refreshHeader();
            else if (set == &m_PropertiesSet) {
                // The order is needed: initializeAttachments takes its password from the
                // properties that the line before has published.
                publishRecordProperties(storedProperties());
                initializeAttachments();
            }
            m_pListener->onProgress(m_nProgressTotal, store);
        }
        // Waits until every set is read, because the counters are themselves one of the sets and
        // stand in the middle of the order.
        checkIdCounters();
        checkNotTemplate();
        if (m_ResourceItems.size() == 0)
            m_ResourceItems.addDefaultItems();
        return;
    }

    // A save counts only once it has committed and the file the user opened holds it: the checks run inside
    // the transaction, and the collections forget what they wrote only after COMMIT and `committed`, so a
    // failed save keeps every pending change.
    // The user edits while a save runs: what a collection writes is taken under the mutex, and written,
    // with progress sent, after it is released; an edit made meanwhile is written by the next save.
    ZRMutexLocker lock(m_ListenersMutex);
    // Remembered from the write itself, since markSaved later makes the set forget what was
    // pending.
    bool headerWritten = false;
    // Stands outside the try block: if the transaction cannot be started, there is none to roll
    // back.
    connection.beginTransaction();
    try {
        for (zrdb::ZRSQLObjectDataSet* set : m_DataSets) {
            const int written = storeInSlices(connection, *set, lock);
            headerWritten = headerWritten || (set == &m_FileHeaderSet && written > 0);
            m_pListener->onProgress(m_nProgressTotal, store);
        }
        // The checks read the live collections and so need the lock. A violation throws before
        // COMMIT and undoes all that this pass has written.
        lock.lock();
        checkIdCounters();
        checkNotTemplate();
        lock.unlock();
        connection.endTransaction(true);
    } catch (...) {
        // A failed check arrives here with the lock held, a failed write with it released. It is
        // let go before the rollback so that editing threads do not wait for the file.
        lock.unlock();
        try {
            connection.endTransaction(false);
        } catch (const zrdb::ZRDBException&) {
            // The transaction is gone already; the first failure is the one to report.
        }
        throw;
    }
    // Outside the try block because the transaction is already committed and cannot be rolled
    // back. If this throws, markSaved is not reached and the next save writes the same changes
    // again.
    if (committed)
        committed();
    lock.lock();
    for (zrdb::ZRSQLObjectDataSet* set : m_DataSets)
        set->markSaved();
    // A header written carries the program's version now.
    if (headerWritten)
        refreshHeader();
}

// Compares addresses, so it answers for this object's own two sets and not for others of the same
// class.
bool DBSerializator::isLoadedWithTheDatabase(const zrdb::ZRSQLObjectDataSet& set) const
{
    // Pictures and attached files are read when they are asked for.
    return &set != &m_Images && &set != &m_Files;
}

void DBSerializator::loadSet(zrdb::ZR_SQLT3_Connection& connection, zrdb::ZRSQLObjectDataSet& set)
{
    // Added only after the set is complete; until then onConnectionProgress adds the running count
    // of the set to the total of the sets before it.
    m_nProgressTotal += connection.query(set, false, std::wstring(), true);
}

// Takes no lock itself; serialize calls it with the mutex held. Besides counting, it refuses a
// second pending header or properties object, since a database has one of each.
int DBSerializator::countItemsToSave()
{
    int count = 0;
    for (zrdb::ZRSQLObjectDataSet* set : m_DataSets)
        count += set->countItemsToSave();
    if (m_FileHeaderSet.countItemsToSave() > 1)
        throw DatabaseException(21, L"Database consistency check failed (more than one file header found.)");
    if (m_PropertiesSet.countItemsToSave() >= 2)
        throw DatabaseException(22, L"Database consistency check failed (more than one properties object found.)");
    return count;
}

// An id above its counter could be handed out a second time. With a highest id of 120, a counter
// of 120 passes and 119 throws. Sets with no id above 0 are skipped, which also keeps a negative
// number from turning into a huge unsigned one.
void DBSerializator::checkIdCounters()
{
    for (zrdb::ZRSQLObjectDataSet* set : m_DataSets) {
        const unsigned int counter = m_MaxIDs.getCurrentMaxID(classNameOf(*set));
        if (set->getMaxIDUsed() > 0 && static_cast<unsigned int>(set->getMaxIDUsed()) > counter)
            throw DatabaseException(19, std::wstring());
    }
}

// A database without a properties row passes; one whose row lacks the creation date and GUID is
// refused, on load as well as on save.
void DBSerializator::checkNotTemplate()
{
    if (!m_PropertiesSet.initIterator())
        return;
    const auto* properties = dynamic_cast<const Properties*>(m_PropertiesSet.getNextObject());
    if (properties && !properties->hasCreationDateAndGuid())
        throw DatabaseException(20, std::wstring());
}

// The values are assigned into m_Header, so a reference obtained from getFileHeader shows the new
// header afterwards. An empty set gives the default header.
void DBSerializator::refreshHeader()
{
    const FileHeader* stored = m_FileHeaderSet.initIterator() ? dynamic_cast<const FileHeader*>(m_FileHeaderSet.getNextObject()) : nullptr;
    m_Header = stored ? *stored : defaultFileHeader();
}

// The old header is dropped before the file is read, so any result other than 0 leaves the default
// header in force.
int DBSerializator::readFileHeader(const std::wstring& path)
{
    m_FileHeaderSet.clear();
    const BusyScope busy(m_bBusy);
    FileHeader header;
    const int result = header.readFromFile(path);
    if (result == 0)
        m_FileHeaderSet.set(&header);
    refreshHeader();
    return result;
}

// Answers 0 for a usable header, 2 without an open connection or a usable row, 5 when the query
// reads no row, 4 for a block that is too short, and otherwise the code from parse.
int DBSerializator::checkFileHeader()
{
    const BusyScope busy(m_bBusy);
    zrdb::ZR_SQLT3_Connection* connection = m_pListener ? m_pListener->getConnection() : nullptr;
    if (!connection || !connection->isOpen())
        return 2;
    m_FileHeaderSet.clear();
    refreshHeader();
    // The block is read raw first: a header that does not parse answers its code, not a failed load.
    zrdb::ZRMaxIDDataSet counters;
    // A throwaway set with counters of its own, so that this test does not touch m_MaxIDs or the
    // real header set.
    zrdb::ZRSQLObjectDataSet rows(FileHeaderRow::runtimeClass());
    rows.initialize(&counters);
    if (connection->query(rows, false, std::wstring(), true) == 0) {
        ZRLogPrint(LOG_ERROR, "The database file is corrupted (error code %d)", 5);
        return 5;
    }
    if (!rows.initIterator())
        return 2;
    const auto* row = dynamic_cast<const FileHeaderRow*>(rows.getNextObject());
    if (!row)
        return 2;
    // parse receives only the pointer and not the length, so the size must be checked before it.
    if (row->block.length < FileHeader::BLOCK_SIZE)
        return 4;
    FileHeader parsed;
    const int result = parsed.parse(row->block.data);
    // Only a block that parsed is loaded into the real set, and by its own id: for row 1 the
    // condition is "sql_id = 1".
    if (result == 0)
        connection->query(m_FileHeaderSet, false, L"sql_id = " + std::to_wstring(row->getSQLID()), true);
    refreshHeader();
    return result;
}

// Marks just the header for writing. The records keyed with the password are marked separately, by
// markAllForRewrite.
void DBSerializator::setPassword(const std::wstring& password)
{
    FileHeader header(getFileHeader());
    header.setPassword(password);
    header.setUpdated();
    setFileHeader(header);
}

void DBSerializator::setFileHeader(const FileHeader& header)
{
    m_FileHeaderSet.set(&header);
    refreshHeader();
}

// The caller shares an unchanging object: a later setProperties publishes a new one, and the one
// already handed out keeps its values.
std::shared_ptr<const Properties> DBSerializator::getProperties()
{
    ZRMutexLocker lock(m_ListenersMutex);
    lock.lock();
    return m_pRecordProperties;
}

Properties DBSerializator::storedProperties()
{
    ZRMutexLocker lock(m_ListenersMutex);
    if (lock.lock() && m_PropertiesSet.initIterator())
        if (const auto* stored = dynamic_cast<const Properties*>(m_PropertiesSet.getNextObject()))
            return *stored;
    return Properties();
}

void DBSerializator::publishRecordProperties(Properties properties)
{
    // Built before the lock is taken, so the mutex covers no more than the exchange of a pointer.
    auto published = std::make_shared<const Properties>(std::move(properties));
    {
        ZRMutexLocker lock(m_ListenersMutex);
        lock.lock();
        m_pRecordProperties = std::move(published);
    }
    // Called after the block has ended the lock, as attachRecords takes the mutex itself.
    attachRecords();
}

void DBSerializator::refreshItemTexts()
{
    // Opened after the new copy is attached, so that the texts are this database's new ones.
    const zrdb::ZR_SQLT3_Connection* connection = m_pListener ? m_pListener->getConnection() : nullptr;
    // Optional because the scope can only be made from a connection; it has to last until
    // refreshAll has finished.
    std::optional<DatabaseScope> scope;
    if (connection != nullptr)
        scope.emplace(*connection);
    // Under the owner's lock: the sort/filter thread reads the caches this makes anew.
    ZRMutexLocker lock(m_ListenersMutex);
    lock.lock();
    m_UserData.refreshAll(true, false);
}

// The stored row's ZRSQLObject part is assigned over the caller's copy while the Properties
// members stay the caller's, so the new values take the place of the existing row. With an empty
// set the object is marked new instead.
void DBSerializator::setProperties(Properties properties)
{
    std::shared_ptr<const Properties> previous;
    {
        ZRMutexLocker lock(m_ListenersMutex);
        lock.lock();
        previous = m_pRecordProperties;
        // The one row of the set is replaced in place, whatever row the caller's copy came from.
        if (m_PropertiesSet.initIterator())
            static_cast<zrdb::ZRSQLObject&>(properties) = *m_PropertiesSet.getNextObject();
        else
            properties.setNew();
        m_PropertiesSet.set(&properties);
    }
    // Both comparisons must come before the move below, which leaves the parameter without
    // dependable contents.
    const bool masksChanged = previous->getDateTimeMask() != properties.getDateTimeMask();
    const bool filesPasswordChanged = previous->files_pass != properties.files_pass;
    // Published before the two refreshes, because the item texts and the attachment keys are both
    // made from the published properties.
    publishRecordProperties(std::move(properties));
    if (masksChanged)
        refreshItemTexts();
    // While no keys have been set up there is nothing to replace; initializeAttachments will read
    // the new password when it is called.
    if (filesPasswordChanged && m_pAttachments)
        initializeAttachments();
}

// The published object is const and shared, so the change is made on a copy and goes through
// setProperties like any other.
void DBSerializator::setSearchData(const SearchData& criteria)
{
    Properties copy = *getProperties();
    copy.setSearchData(criteria);
    setProperties(std::move(copy));
}

bool DBSerializator::setPropertiesFromXml(const zrplatform::XMLNode& element)
{
    // Parsing into a copy means that an element rejected halfway leaves the current properties
    // untouched.
    Properties copy = *getProperties();
    if (!copy.fromUnicodeXML(element, RecordFormat::olderFile))
        return false;
    setProperties(std::move(copy));
    return true;
}

void DBSerializator::markAllForRewrite()
{
    // The records keyed with the database password; pictures and files are keyed with their own.
    for (zrdb::ZRSQLObjectDataSet* set : m_DataSets)
        if (set != &m_FileHeaderSet && set != &m_Images && set != &m_Files)
            set->forceFullUpdate();
}

void DBSerializator::clearAll(bool all)
{
    for (zrdb::ZRSQLObjectDataSet* set : m_DataSets)
        if (all || set != &m_FileHeaderSet)
            set->clear();
    refreshHeader();
    // Dropped before the default properties are published, since that step attaches the records
    // again and would otherwise hand them the old keys.
    m_pAttachments.reset();
    publishRecordProperties(Properties());
}

// Notices that arrive during the suspension are dropped and not queued, so the owner gets one
// general call on resuming. This is a flag and not a counter: a single resume ends any number of
// suspensions.
void DBSerializator::suspendChangeNotices(bool suspend)
{
    m_bSuspended = suspend;
    if (!suspend && m_pListener)
        m_pListener->onChangesResumed();
}

void DBSerializator::executeQuery(const std::wstring& sql)
{
    openConnection()->query(sql);
}

// Without an open connection the object is left as it is and the caller is not told.
void DBSerializator::queryObject(zrdb::ZRSQLObject& object, bool store, int id)
{
    zrdb::ZR_SQLT3_Connection* connection = m_pListener ? m_pListener->getConnection() : nullptr;
    if (connection && connection->isOpen())
        connection->query(&object, store, id);
}

void DBSerializator::loadObjectsById(zrdb::ZRSQLObjectDataSet& set, const std::vector<int>& ids)
{
    zrdb::ZR_SQLT3_Connection* connection = m_pListener ? m_pListener->getConnection() : nullptr;
    // An empty list must stop here: the erase below needs at least one term to cut from.
    if (ids.empty() || !connection || !connection->isOpen())
        return;
    std::wstring condition;
    for (int id : ids)
        condition += zrplatform::formatString(L"sql_id = %d or ", id);
    // For the ids 3 and 7 the text is "sql_id = 3 or sql_id = 7 or " at this point, and its last
    // four characters go.
    condition.erase(condition.size() - 4); // the last " or "
    connection->query(set, false, condition, false);
}

void DBSerializator::loadImages(const std::vector<int>& ids)
{
    loadObjectsById(m_Images, ids);
}

void DBSerializator::loadFiles(const std::vector<int>& ids)
{
    loadObjectsById(m_Files, ids);
}

// The count covers only the set or slice in progress: with 1,000 rows finished and 250 reported,
// the owner sees 1,250.
void DBSerializator::onConnectionProgress(int count)
{
    if (m_pListener)
        m_pListener->onProgress(m_nProgressTotal + count, m_bStore);
}

// The sets change constantly while a pass fills them, so the owner hears of changes only outside a
// pass and while notices are not suspended.
void DBSerializator::onDataSetChanged()
{
    if (m_pListener && !m_bBusy && !m_bSuspended)
        m_pListener->onDataSetChanged();
}

} // namespace dataengine
