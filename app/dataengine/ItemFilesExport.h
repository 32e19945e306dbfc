#pragma once
// A file export's writing of attached files: each wanted attachment of an item goes straight into the
// export's folder under its field's name. A file that cannot be read is counted as failed and the export
// goes on; one that cannot be written is counted and its state ends the job after the item.
#include <functional>
#include <optional>

namespace exportengine {
class ZRFileExport;
}

namespace dataengine {

class Data;
class Entity;
class Field;

class ItemFilesExport {
public:
    // Called with each new percentage of the files below 100.
    using Progress = std::function<void(unsigned percentage)>;

    // total: the files of the whole export, counted with countFiles.
    ItemFilesExport(Data& data, exportengine::ZRFileExport& files, unsigned total, Progress progress);

    // The attachments of the item that the export writes.
    static unsigned countFiles(const Entity& item, const exportengine::ZRFileExport& files);
    // Writes the item's attachments. The job's state after it: running when it wrote nothing, else the
    // result of writing its last file (2 cannot be created), and success once the export's last file is done.
    unsigned exportItem(const Entity& item);
    // The highest percentage of the files reached so far.
    unsigned highestPercentage() const { return m_nHighest; }

private:
    // The id of the attached file the user field holds when the export wants it.
    static std::optional<int> wantedFileId(const Field& userField, const exportengine::ZRFileExport& files);
    void exportFile(int fileId, const Field& userField, unsigned& state);
    void countDone(unsigned& state);

    Data& m_Data;
    exportengine::ZRFileExport& m_Files;
    unsigned m_nTotal;
    Progress m_Progress;
    unsigned m_nCounter = 0;
    unsigned m_nHighest = 0;
};

} // namespace dataengine
