/*
 * Writes the files attached to an item into the export's folder and keeps the counts behind the
 * progress. One test, wantedFileId, decides both what countFiles counts and what exportItem
 * writes, so the two agree as long as the items stay the same. Each wanted file is fetched from
 * the database, written, tallied and then counted as done. The counter runs on from item to item,
 * so one object has to serve the whole export.
 */
#include "dataengine/ItemFilesExport.h"

#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "dataengine/ExportJobRun.h"
#include "dataengine/File2.h"
#include "dataengine/FieldTypes.h"
#include "zrdb/ZRDBException.h"
#include "zrimex/exportengine/ZRFileExport.h"

namespace dataengine {

ItemFilesExport::ItemFilesExport(Data& data, exportengine::ZRFileExport& files, unsigned total, Progress progress)
    : m_Data(data), m_Files(files), m_nTotal(total), m_Progress(std::move(progress))
{
}

std::optional<int> ItemFilesExport::wantedFileId(const Field& userField, const exportengine::ZRFileExport& files)
{
    if (userField.type() != TYPE_FILE || !zrcommon::ZRNumbers::isInt(userField.value, false))
        return std::nullopt;
    const int id = zrcommon::ZRNumbers::toInt(userField.value);
    // An id of 0 is never wanted. An empty list of exported ids sets no limit, so any other id
    // passes.
    if (id == 0 || !(files.getExportedIDs().empty() || files.idInList(id)))
        return std::nullopt;
    return id;
}

unsigned ItemFilesExport::countFiles(const Entity& item, const exportengine::ZRFileExport& files)
{
    unsigned count = 0;
    for (const auto& [orderId, field] : item.userfields)
        if (wantedFileId(field, files))
            ++count;
    return count;
}

unsigned ItemFilesExport::exportItem(const Entity& item)
{
    unsigned state = EXPORT_STATE_RUNNING;
    for (const auto& [orderId, field] : item.userfields)
        if (const std::optional<int> id = wantedFileId(field, m_Files))
            exportFile(*id, field, state);
    return state;
}

void ItemFilesExport::exportFile(int fileId, const Field& userField, unsigned& state)
{
    // Content that cannot be decrypted or unpacked counts as a failed file; a database error ends the job.
    File2 file(File2::FLAG_CONTENT);
    // Handlers are tried in order; standing first, the one for database errors lets them leave the
    // function before anything is tallied or counted.
    try {
        m_Data.getFile(fileId, &file);
    } catch (const zrdb::ZRDBException&) {
        throw;
    } catch (const zrcommon::ZRException&) {
        m_Files.increaseFileExportFailures();
    } catch (const zrcrypt::ZRCryptException&) {
        m_Files.increaseFileExportFailures();
    }
    // A file of size 0 is not written and leaves state as it was, but it is still counted below,
    // since the counter has to reach the total.
    if (file.getSize() > 0) {
        std::wstring written;
        state = static_cast<unsigned>(file.saveToFolder(m_Files.getTargetDirPath(), userField.name(), written));
        if (state == EXPORT_STATE_SUCCESS)
            m_Files.increaseFilesExported();
        else
            m_Files.increaseFileExportFailures();
    }
    countDone(state);
}

// With a total of 3 the files give 33, 66 and 100: the first two are passed to m_Progress, the
// last is only kept in m_nHighest. A total of 0 gives 100 without dividing.
void ItemFilesExport::countDone(unsigned& state)
{
    ++m_nCounter;
    if (m_nCounter == m_nTotal)
        state = EXPORT_STATE_SUCCESS;
    // Held at 100: the items may have gained attachments since the total was counted, and a percentage past
    // 100 would never be taken as the end.
    const unsigned percentage = m_nCounter >= m_nTotal ? 100 : m_nCounter * 100 / m_nTotal;
    // Many files can share a percentage: of 1000 files the first nine give 0 and report nothing,
    // and the tenth reports 1.
    if (percentage > m_nHighest) {
        m_nHighest = percentage;
        if (percentage < 100)
            m_Progress(percentage);
    }
}

} // namespace dataengine
