#pragma once
// A file export: the items whose attached files go into a folder, and how many were written or failed.
#include "zrimex/exportengine/ZRExport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace exportengine {

class ZRFileExport : public ZRExport {
public:
    explicit ZRFileExport(const std::wstring& targetDir) : targetDirPath(targetDir) {}

    void setExportedIDs(const std::vector<int>& ids) { exportedIDs = ids; }
    const std::vector<int>& getExportedIDs() const { return exportedIDs; }
    bool idInList(int id) const { return std::find(exportedIDs.begin(), exportedIDs.end(), id) != exportedIDs.end(); }

    void increaseFilesExported() { ++filesExported; }
    void increaseFileExportFailures() { ++fileExportFailures; }
    int getFilesExported() const { return filesExported; }
    int getFileExportFailures() const { return fileExportFailures; }
    const std::wstring& getTargetDirPath() const { return targetDirPath; }

private:
    std::wstring targetDirPath;
    std::vector<int> exportedIDs;
    int filesExported = 0;
    int fileExportFailures = 0;
};

} // namespace exportengine
