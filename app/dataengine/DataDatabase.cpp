// Data: opening, creating, converting and closing a database, and the update worker's loads and saves.
#include "dataengine/Data.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/UTF8Conversion.h"
#include "common/ZRAppUtils.h"
#include "common/ZRByteBuffer.h"
#include "common/ZRFileUtils.h"
#include "common/ZRLog.h"
#include "dataengine/DatabaseException.h"
#include "dataengine/ProgramHelpers.h"
#include "common/SystemTimes.h"
#include "platform/CFile.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/MessageDispatcher.h"
#include "platform/WindowMessages.h"
#include "zrdb/ZRDBException.h"

namespace dataengine {

namespace {

constexpr int LOG_ERROR = 10002;
constexpr auto kSentMessageSlice = std::chrono::milliseconds(10);

bool removeFile(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::remove(zrplatform::toFilePath(path), error);
}

// A name beside the target that no file has, for writing a database before it replaces the target.
std::wstring temporaryPathBeside(const std::wstring& path)
{
    for (;;) {
        const std::wstring candidate = path + L"." + zrcommon::ZRAppUtils::randomString(8) + L".tmp";
        std::error_code error;
        if (!std::filesystem::exists(zrplatform::toFilePath(candidate), error) && !error)
            return candidate;
    }
}

} // namespace

std::unique_lock<std::recursive_mutex> Data::lockConnection()
{
    std::unique_lock lock(m_ConnectionLock, std::try_to_lock);
    if (lock.owns_lock())
        return lock;
    // A window thread keeps handling what the worker sends it while it waits, so the two never wait for each other.
    zrplatform::MessageDispatcher* dispatcher = zrplatform::MessageDispatcher::forCurrentThread();
    if (!dispatcher) {
        lock.lock();
        return lock;
    }
    while (!lock.try_lock())
        dispatcher->handleSentMessages(kSentMessageSlice);
    return lock;
}

int Data::openDatabase(const std::wstring& path, bool skipHeaderTest)
{
    const auto connectionLock = lockConnection();
    if (!skipHeaderTest) {
        int result = m_Serializator.readFileHeader(path);
        if (result == 16)
            result = 6;
        if (result != 6)
            return result; // 0: a file of the older format, read by the load; no connection
    }
    try {
        if (m_Connection.isOpen()) {
            if (m_Connection.getDatabaseFilePath() != path)
                throw zrcommon::ZRException(zrplatform::formatString(L"Trying to open %s while %s is still open.",
                                                                     path.c_str(),
                                                                     m_Connection.getDatabaseFilePath().c_str()));
        } else
            m_Connection.openConnection(path);
        return m_Serializator.checkFileHeader();
    } catch (const zrdb::ZRDBException& e) {
        ZRLogPrint(LOG_ERROR, "%s", zrcommon::toUTF8(e.message).c_str());
        if (m_Connection.isOpen())
            m_Connection.closeConnection();
        return 24;
    }
}

void Data::closeDatabase()
{
    {
        ZRMutexLocker lock(getMutex());
        lock.lock();
        m_SortedItems.clear(false);
        m_sFilePath.clear();
    }
    const auto connectionLock = lockConnection();
    m_Serializator.clearAll(true);
    {
        ZRMutexLocker lock(getMutex());
        lock.lock();
        if (!m_sPassword.empty()) {
            m_sPassword = zrcommon::ZRAppUtils::randomString(static_cast<int>(m_sPassword.size()));
            m_sPassword.clear();
        }
    }
    m_pArchiveFile.reset();
    if (m_Connection.isOpen())
        m_Connection.closeConnection();
    m_Connection.deinitializeArchive();
    m_LoadStopWatch.reset();
    m_SaveStopWatch.reset();
    m_SortStopWatch.reset();
}

std::wstring Data::getFilePath(bool /*copy*/)
{
    ZRMutexLocker lock(getMutex());
    if (!lock.lock())
        return std::wstring();
    return m_sFilePath;
}

bool Data::openArchiveFile(const std::wstring& path, bool create)
{
    if (m_pArchiveFile)
        return true;
    auto file = std::make_unique<zrplatform::CFile>();
    unsigned flags = zrplatform::CFile::modeReadWrite | zrplatform::CFile::shareExclusive;
    if (create)
        flags |= zrplatform::CFile::modeCreate;
    if (!file->Open(path, flags))
        return false;
    m_pArchiveFile = std::move(file);
    return true;
}

void Data::convertToDatabase(const std::wstring& path)
{
    if (m_Connection.isOpen())
        throw zrcommon::ZRException(L"Connection already opened. Cannot peform conversion");
    // The database is written under a name of its own beside the target; the save renames it over the
    // target once it has committed (finishConversion), so the original is never lost on the way.
    m_sConversionPath = temporaryPathBeside(path);
    try {
        m_Connection.createDatabase(m_sConversionPath, DBSerializator::getSchemaSQL());
    } catch (const zrdb::ZRDBException& e) {
        abandonConversion();
        throw DatabaseException(m_pArchiveFile ? 18 : 17, e.message);
    }
}

void Data::finishConversion(const std::wstring& path)
{
    m_Connection.closeConnection();
    // The backup is of the original, so it is made before the database file takes the original's place.
    if (m_pArchiveFile)
        createBackup(path);
    const std::error_code error = replaceFile(m_sConversionPath, path);
    if (error) {
        abandonConversion();
        throw DatabaseException(m_pArchiveFile ? 18 : 17, zrcommon::fromUTF8(error.message().c_str()));
    }
    m_sConversionPath.clear();
    // Only now that the database file stands in its place is the original let go.
    m_pArchiveFile.reset();
    m_Connection.openConnection(path);
}

std::error_code Data::replaceFile(const std::wstring& replacement, const std::wstring& target)
{
    std::error_code error;
    std::filesystem::rename(zrplatform::toFilePath(replacement), zrplatform::toFilePath(target), error);
    return error;
}

void Data::abandonConversion()
{
    if (m_Connection.isOpen())
        m_Connection.closeConnection();
    if (!m_sConversionPath.empty())
        removeFile(m_sConversionPath);
    m_sConversionPath.clear();
}

// A database written from nothing is a database, not a template: without an identity of its own every
// later load would refuse it as a template.
void Data::giveNewDatabaseItsIdentity()
{
    Properties properties = *m_Serializator.getProperties();
    if (properties.hasCreationDateAndGuid())
        return;
    if (properties.creation_date.empty())
        properties.creation_date = systemTimeToStoredDate(zrcommon::getCurrentTime());
    if (properties.database_guid.empty())
        properties.database_guid = zrcommon::ZRAppUtils::createGuidString();
    m_Serializator.setProperties(std::move(properties));
}

bool Data::startUpdate()
{
    // The worker that posted its result only has to return: wait for it rather than refuse the next run.
    if (m_bUpdateResultPosted && m_UpdateThread.isRunning())
        m_UpdateThread.waitForUnlock(false);
    m_bUpdateResultPosted = false;
    return m_UpdateThread.start(&updateThreadProc, this);
}

int Data::runUpdate(bool store, const std::wstring& path)
{
    int result = 0;
    try {
        result = runUpdatePass(store, path);
    } catch (const std::exception& e) {
        ZRLogPrint(LOG_ERROR, "%s", e.what());
        result = 24;
    } catch (...) {
        result = 24;
    }
    const WPARAM wParam = (static_cast<WPARAM>(store ? 1 : 0) << 16) | (static_cast<unsigned>(result) & 0xFFFF);
    m_bUpdateResultPosted = true;
    notify(DATA_EVENT_STORAGE, zrplatform::WM_APP_LOAD_SAVE_PROGRESS, wParam, 0, true);
    return result;
}

int Data::runUpdatePass(bool store, const std::wstring& path)
{
    const auto connectionLock = lockConnection();
    zrcommon::ZRStopWatch& watch = store ? m_SaveStopWatch : m_LoadStopWatch;
    std::wstring password;
    {
        ZRMutexLocker lock(getMutex());
        if (lock.lock()) {
            watch.start();
            if (!path.empty())
                m_sFilePath = path;
            password = m_sPassword;
        }
    }
    m_Connection.initializeArchive(password);
    m_Serializator.initializeAttachments();

    int result = 0;
    if (store)
        result = serializeDatabase(true);
    else if (m_Connection.isOpen()) {
        addMissingTables();
        result = serializeDatabase(false);
    } else
        result = serializeArchive(false);
    watch.stop();
    return result;
}

void Data::addMissingTables()
{
    for (const auto& [table, sql] : {std::pair{"t8", DBSerializator::getPicturesTableSQL()},
                                     std::pair{"t9", DBSerializator::getFilesTableSQL()}}) {
        if (m_Connection.tableExists(table))
            continue;
        try {
            m_Connection.query(sql);
        } catch (const zrdb::ZRDBException&) {
            // A file or folder that may not be written would not open at all: the table stands empty in memory,
            // for this connection only, so that the load writes nothing.
            m_Connection.query(L"CREATE TEMP TABLE" + sql.substr(std::wstring_view(L"CREATE TABLE").size()));
        }
    }
}

int Data::serializeDatabase(bool store)
{
    int result = 0;
    std::wstring path;
    std::wstring password;
    {
        ZRMutexLocker lock(getMutex());
        if (lock.lock()) {
            path = m_sFilePath;
            password = m_sPassword;
        } else
            result = 3;
    }
    try {
        // Nothing to write into yet (a new database, or one of the older format): make the database file.
        const bool converting = store && !m_Connection.isOpen();
        if (converting) {
            if (!m_pArchiveFile)
                giveNewDatabaseItsIdentity();
            convertToDatabase(path);
        }

        FileHeader header(m_Serializator.getFileHeader());
        if (isVersionNewer(header.getProgramMajorVersion(), header.getProgramMinorVersion(),
                           header.getFileMajorVersion(), header.getFileMinorVersion())) {
            header.setUpdated();
            m_Serializator.setFileHeader(header);
        }
        // A conversion's objects count as saved only once its file stands in the original's place.
        const std::function<void()> replaceOriginal = [&] { finishConversion(path); };
        try {
            m_Serializator.serialize(store, converting ? replaceOriginal : std::function<void()>());
        } catch (...) {
            if (converting)
                abandonConversion();
            throw;
        }
    } catch (const DatabaseException& e) {
        if (!e.message.empty())
            ZRLogPrint(LOG_ERROR, "%s", zrcommon::toUTF8(e.message).c_str());
        result = e.getCode();
    } catch (const zrcommon::ZRException& e) {
        if (!e.message.empty())
            ZRLogPrint(LOG_ERROR, "%s", zrcommon::toUTF8(e.message).c_str());
        // Records that do not read with a password the file's header refuses: the password is wrong, not the file.
        result = !store && !m_Serializator.getFileHeader().isPassword(password) ? 11 : 24;
    }
    zrcommon::secureZero(password.data(), password.size() * sizeof(wchar_t));
    // Only a failed load closes the database; a failed save keeps it open with every change, to save again.
    if (result != 0 && !store && m_Connection.isOpen())
        m_Connection.closeConnection();
    return result;
}

unsigned updateThreadProc(void* parameter)
{
    auto* data = static_cast<Data*>(parameter);
    Data::UpdateThread& thread = data->getUpdateThread();
    const int result = data->runUpdate(thread.updateStore, thread.updatePath);
    if (result == 15)
        thread.threadKilled();
    else
        thread.threadDone();
    thread.unlock();
    return static_cast<unsigned>(result);
}

} // namespace dataengine
