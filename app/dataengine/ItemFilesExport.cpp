#include "dataengine/ItemFilesExport.h"

#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "dataengine/File2.h"
#include "dataengine/FieldTypes.h"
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

void ItemFilesExport::exportItem(const Entity& item)
{
    for (const auto& [orderId, field] : item.userfields)
        if (const std::optional<int> id = wantedFileId(field, m_Files))
            exportFile(*id, field);
}

void ItemFilesExport::exportFile(int fileId, const Field& userField)
{
    // A file whose row is gone or does not decrypt counts as failed, like one that cannot be written.
    File2 file(File2::FLAG_CONTENT);
    try {
        m_Data.getFile(fileId, &file);
    } catch (const zrcommon::ZRException&) {
        file = File2(File2::FLAG_CONTENT);
    } catch (const zrcrypt::ZRCryptException&) {
        file = File2(File2::FLAG_CONTENT);
    }
    std::wstring written;
    if (file.getSize() > 0 && file.saveToFolder(m_Files.getTargetDirPath(), userField.name(), written) == 0)
        m_Files.increaseFilesExported();
    else
        m_Files.increaseFileExportFailures();
    countDone();
}

void ItemFilesExport::countDone()
{
    ++m_nCounter;
    // The items may have gained attachments since the total was counted.
    const unsigned percentage = m_nCounter >= m_nTotal ? 100 : m_nCounter * 100 / m_nTotal;
    if (percentage > m_nHighest) {
        m_nHighest = percentage;
        if (percentage < 100)
            m_Progress(percentage);
    }
}

} // namespace dataengine
