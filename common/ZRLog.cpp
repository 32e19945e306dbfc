/*
 * Sends categorised messages to log files through one process-wide logger. Files and categories
 * are registered first, then a route joins them by id; a print formats its text, looks up the
 * category's route and appends a stamped line to each file on it. The free functions reach the
 * logger through an atomic pointer, set on creation and cleared on destruction.
 */
#include "common/ZRLog.h"

#include "platform/Format.h"
#include "platform/PosixFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

std::atomic<ZRLog*> g_pLog{nullptr};

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

bool ZRLog::addFile(int id, const std::string& path, int mode)
{
    ZRMutexLocker locker(m_Mutex);
    if (!locker.lock() || path.empty() || m_Files.count(id) || (mode != 1 && mode != 2))
        return false;
    // Mode 2 empties the file as "w+" does, but not while another instance writes to it: its lines stay.
    FILE* file = zrplatform::openSharedLog(path, mode == 2);
    if (!file)
        return false;
    // The entry is made only after the file has opened, so a failed attempt leaves the id free.
    ZRLogFile& entry = m_Files[id];
    entry.path = path;
    entry.id = id;
    entry.file.reset(file);
    entry.mode = mode;
    return true;
}

bool ZRLog::addCategory(int id, const std::string& name)
{
    ZRMutexLocker locker(m_Mutex);
    if (!locker.lock() || m_Categories.count(id))
        return false;
    for (const auto& [otherId, otherName] : m_Categories)
        if (otherName == name)
            return false;
    m_Categories[id] = name;
    return true;
}

bool ZRLog::routeCategory(int categoryId, int fileId)
{
    ZRMutexLocker locker(m_Mutex);
    if (!locker.lock() || !m_Files.count(fileId))
        return false;
    auto route = m_Routes.find(categoryId);
    if (route == m_Routes.end()) {
        // An existing route proves the category is known, as categories are never removed; only
        // the first route has to check.
        if (!m_Categories.count(categoryId))
            return false;
        m_Routes[categoryId] = {fileId};
        return true;
    }
    std::list<int>& fileIds = route->second;
    if (std::find(fileIds.begin(), fileIds.end(), fileId) != fileIds.end())
        return false;
    fileIds.push_back(fileId);
    return true;
}

void ZRLog::write(int category, const std::string& message)
{
    ZRMutexLocker locker(m_Mutex);
    if (!locker.lock())
        return;
    auto route = m_Routes.find(category);
    if (route == m_Routes.end())
        return;
    auto name = m_Categories.find(category);
    const std::string categoryName = name == m_Categories.end() ? std::string() : name->second;
    // Taken once, so the line carries the same time in every file.
    const std::tm now = localNow();
    for (int fileId : route->second) {
        auto file = m_Files.find(fileId);
        if (file != m_Files.end())
            file->second.append(file->second.makeLine(message, categoryName, now));
    }
}

bool ZRLog::isRouted(int category)
{
    ZRMutexLocker locker(m_Mutex);
    // A route is created with its first file id and never erased, so its presence is enough.
    return locker.lock() && m_Routes.count(category) != 0;
}

void ZRLog::closeAllFiles()
{
    ZRMutexLocker locker(m_Mutex);
    if (!locker.lock())
        return;
    // The entries stay in the map, so their ids remain taken.
    for (auto& [id, file] : m_Files)
        file.close();
}

ZRLog* ZRLogCreate()
{
    if (g_pLog.load()) {
        std::fputs("ERROR: ZRLog already initialized.\n", stdout);
        return nullptr;
    }
    auto* log = new ZRLog;
    if (!log->createMutex())
        std::fputs("ERROR: Creating mutex failed\n", stdout);
    g_pLog.store(log);
    return log;
}

void ZRLogDestroy()
{
    // The pointer is cleared before the object is deleted, so later calls find no logger and a
    // second destroy only prints the error.
    ZRLog* log = g_pLog.exchange(nullptr);
    if (!log) {
        std::fputs("ERROR: ZRLog is not initialized.", stdout);
        return;
    }
    log->closeAllFiles();
    delete log;
}

bool ZRLogAddFile(int id, const std::string& path, int mode)
{
    ZRLog* log = g_pLog.load();
    return log && log->addFile(id, path, mode);
}

bool ZRLogAddCategory(int id, const std::string& name)
{
    ZRLog* log = g_pLog.load();
    return log && log->addCategory(id, name);
}

bool ZRLogRouteCategory(int categoryId, int fileId)
{
    ZRLog* log = g_pLog.load();
    return log && log->routeCategory(categoryId, fileId);
}

void ZRLogPrint(int category, const char* format, ...)
{
    ZRLog* log = g_pLog.load();
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    // Formatting happens before write takes the mutex, so a long message does not hold up other
    // threads.
    const std::string message = zrplatform::formatNarrowV(format, args);
    va_end(args);
    log->write(category, message);
}

std::string ZRLogGetVersion()
{
    return g_pLog.load() ? "ZRLOG 1.1" : std::string();
}
