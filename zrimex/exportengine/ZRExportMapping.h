#pragma once
// Which source columns are exported, under which titles, and where the CSV file goes.
#include <string>
#include <vector>

namespace exportengine {

class ZRExportMapping {
public:
    struct ExportMappingItem {
        std::wstring sourceName;
        int sourceId = 0;
        std::wstring targetName;
        bool exported = false;
    };

    void addMappingItem(const std::wstring& sourceName, int sourceId, const std::wstring& targetName, bool exported)
    {
        items.push_back(ExportMappingItem{sourceName, sourceId, targetName, exported});
    }
    // The file path stays.
    void clear() { items.clear(); }
    const std::vector<ExportMappingItem>& getExportMappingItems() const { return items; }
    void setFilePath(const std::wstring& path) { filePath = path; }
    const std::wstring& getFilePath() const { return filePath; }

private:
    std::vector<ExportMappingItem> items;
    std::wstring filePath;
};

} // namespace exportengine
