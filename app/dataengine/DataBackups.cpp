// Data: backups of a database file beside it, and the templates new databases are made from.
#include "dataengine/Data.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/UTF8Conversion.h"
#include "common/ZRAppUtils.h"
#include "common/ZRFileUtils.h"
#include "common/ZRLog.h"
#include "dataengine/AppServices.h"
#include "dataengine/ProgramHelpers.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"

namespace dataengine {

namespace {

constexpr int LOG_ERROR = 10002;
const wchar_t* const kBackupExtension = L"bak";
const wchar_t* const kBackupTimeMask = L"Ymd_His";
// Counts the earlier backups left before a new one is written, so up to four can lie beside the
// database afterwards.
constexpr size_t kBackupsKept = 3;

bool allDigits(const std::wstring& text, size_t first, size_t count)
{
    if (first + count > text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first),
                       text.begin() + static_cast<std::ptrdiff_t>(first + count),
                       [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// "<stem>_<Ymd>_<His>.bak": the year in four digits, month and day in one or two, the time in six.
bool isBackupName(const std::wstring& name, const std::wstring& stem)
{
    const std::wstring suffix = std::wstring(L".") + kBackupExtension;
    // The length test comes first: it keeps the index and the subtractions below within the name,
    // and leaves at least one character for the stamp.
    if (name.size() <= stem.size() + 1 + suffix.size() || name.compare(0, stem.size(), stem) != 0 ||
        name[stem.size()] != L'_' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::wstring stamp = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - suffix.size());
    const size_t separator = stamp.find(L'_');
    // For the stem "notes", "notes_2024315_093000.bak" passes: the separator is at 7 and the stamp
    // is 14 long. "notes_old_20240315_093000.bak" fails with the separator at 3, so a backup of
    // "notes_old" is not taken for one of "notes".
    return separator != std::wstring::npos && separator >= 6 && separator <= 8 && allDigits(stamp, 0, separator) &&
           stamp.size() == separator + 7 && allDigits(stamp, separator + 1, 6);
}

struct Backup {
    std::wstring path;
    SYSTEMTIME written;
};

// The earlier backups of the database, newest first (equal times: the later name first).
std::vector<Backup> listBackups(const std::wstring& folder, const std::wstring& stem)
{
    std::vector<Backup> backups;
    // The wildcard also finds files that merely start with the stem; the name test sorts them out,
    // which matters because createBackup deletes from this list.
    for (const std::wstring& path : zrcommon::ZRFileUtils::listDirectory(folder + stem + L"_*." + kBackupExtension, true, false)) {
        if (!isBackupName(zrcommon::ZRFileUtils::getFileName(path), stem))
            continue;
        SYSTEMTIME created{}, accessed{}, written{};
        // A file whose times cannot be read is left out, and so is not deleted either.
        if (zrcommon::ZRFileUtils::getCreationDate(path, created, accessed, written))
            backups.push_back(Backup{path, written});
    }
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        const int order = zrcommon::compareSystemTimes(a.written, b.written);
        return order != 0 ? order > 0 : a.path > b.path;
    });
    return backups;
}

bool hasEmptyPassword(const FileHeader& header)
{
    return header.getPasswordHash().verify(zrcommon::ZRByteBuffer());
}

} // namespace

// Answers the path of the new copy, or an empty string when backups are switched off, the path is
// empty or the copy failed; a failure is logged, not thrown.
std::wstring Data::createBackup(const std::wstring& path)
{
    if (!getSettings().make_backup_copies_of_db || path.empty())
        return std::wstring();
    try {
        const std::wstring folder = zrcommon::ZRFileUtils::splitPath(2, path);
        const std::wstring stem = zrcommon::ZRFileUtils::splitPath(3, path);
        const std::vector<Backup> backups = listBackups(folder, stem);
        // The list is newest first, so everything from index 3 on is the oldest part.
        for (size_t i = kBackupsKept; i < backups.size(); ++i) {
            std::error_code error;
            // An old backup that cannot be deleted stays and does not stop the new copy.
            std::filesystem::remove(zrplatform::toFilePath(backups[i].path), error);
        }
        const std::wstring backup = zrplatform::formatString(
            L"%s_%s.%s", (folder + stem).c_str(),
            zrcommon::formatDateTime(kBackupTimeMask, zrcommon::getCurrentTime()).c_str(), kBackupExtension);
        std::error_code error;
        // An existing target is not overwritten but reported as an error, as when two backups fall
        // into the same second.
        if (!std::filesystem::copy_file(zrplatform::toFilePath(path), zrplatform::toFilePath(backup),
                                        std::filesystem::copy_options::none, error)) {
            ZRLogPrint(LOG_ERROR, "Backup copy of %s could not be made: %s", zrcommon::toUTF8(path).c_str(),
                       error.message().c_str());
            return std::wstring();
        }
        return backup;
    } catch (const std::exception& e) {
        ZRLogPrint(LOG_ERROR, "Backup copy of %s could not be made: %s", zrcommon::toUTF8(path).c_str(), e.what());
        return std::wstring();
    }
}

int Data::withTemplateProperties(const std::wstring& path, bool skipHeaderTest,
                                 const std::function<int(Properties&, bool&)>& work)
{
    if (skipHeaderTest)
        closeDatabase();
    int result = openDatabase(path, skipHeaderTest);
    if (result != 0) {
        closeDatabase();
        return result;
    }
    // Stands unless the work below runs: a file with a password, a connection that is not open or
    // a missing properties row all answer 2.
    result = 2;
    try {
        // Held from the read to the commit, and released at the end of the try block before the
        // database is closed.
        const auto connectionLock = lockConnection();
        if (hasEmptyPassword(m_Serializator.getFileHeader()) && m_Connection.isOpen()) {
            m_Connection.initializeArchive(std::wstring());
            // The row is read into a set of its own, apart from the serializer's collections. The
            // counters are declared first because the set is given their address and must not
            // outlive them.
            zrdb::ZRMaxIDDataSet counters;
            zrdb::ZRSQLObjectDataSet rows(Properties::runtimeClass());
            rows.initialize(&counters);
            m_Connection.query(rows, false, std::wstring(), true);
            const Properties* stored = rows.initIterator() ? dynamic_cast<const Properties*>(rows.getNextObject()) : nullptr;
            if (stored) {
                // The stored object is const, so the work changes a copy, which goes back into the
                // set only when it asks for storing.
                Properties copy(*stored);
                bool store = false;
                result = work(copy, store);
                if (store) {
                    copy.setUpdated();
                    rows.set(&copy);
                    m_Connection.beginTransaction();
                    try {
                        m_Connection.query(rows, true, std::wstring(), false);
                        m_Connection.endTransaction(true);
                    } catch (const zrdb::ZRDBException&) {
                        // Rolls back so that no half-done write remains, then passes the error on.
                        m_Connection.endTransaction(false);
                        throw;
                    }
                    rows.markSaved();
                }
            }
        }
    } catch (const zrcommon::ZRException& e) {
        ZRLogPrint(LOG_ERROR, "%s", zrcommon::toUTF8(e.message).c_str());
        // The work may already have answered 0 when the write failed, so the result is set back.
        result = 2;
    }
    closeDatabase();
    return result;
}

// A template is told by its lack of a creation date and GUID. The store flag stays false, so the
// check writes nothing.
int Data::checkTemplate(const std::wstring& path)
{
    return withTemplateProperties(path, true, [](Properties& properties, bool&) {
        return properties.hasCreationDateAndGuid() ? 2 : 0;
    });
}

// Clearing both values is what lets checkTemplate accept the file and initializeFromTemplate give
// it a new identity.
int Data::makeTemplate(const std::wstring& path)
{
    return withTemplateProperties(path, false, [](Properties& properties, bool& store) {
        properties.creation_date.clear();
        properties.database_guid.clear();
        store = true;
        return 0;
    });
}

int Data::initializeFromTemplate(const std::wstring& path)
{
    const int result = withTemplateProperties(path, false, [](Properties& properties, bool& store) {
        // A file that already has its identity answers 20 and is left unwritten.
        if (properties.hasCreationDateAndGuid())
            return 20;
        const std::wstring mask = properties.getDateTimeMask();
        // One mask both writes the text and reads it back; with two different masks the date would
        // be misread.
        properties.creation_date = storedDateFromText(zrcommon::formatDateTime(mask, zrcommon::getCurrentTime()), mask);
        properties.database_guid = zrcommon::ZRAppUtils::createGuidString();
        store = true;
        return 0;
    });
    return result;
}

} // namespace dataengine
