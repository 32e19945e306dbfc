#pragma once
// A file export: the items whose attached files go into a folder, and how many were written or failed.
#include "zrimex/exportengine/ZRExport.h"

#include <algorithm>
#include <string>
#include <list>

namespace exportengine {

class ZRFileExport : public ZRExport {
public:
    explicit ZRFileExport(const std::wstring& targetDir) : targetDirPath(targetDir) {}

    void setExportedIDs(const std::list<int>& ids) { exportedIDs = ids; }
    const std::list<int>& getExportedIDs() const { return exportedIDs; }
    // False for an empty list (which the caller reads as "every file").
    bool idInList(int id) const { return std::find(exportedIDs.begin(), exportedIDs.end(), id) != exportedIDs.end(); }

    void increaseFilesExported() { ++filesExported; }
    void increaseFileExportFailures() { ++fileExportFailures; }
    int getFilesExported() const { return filesExported; }
    int getFileExportFailures() const { return fileExportFailures; }
    const std::wstring& getTargetDirPath() const { return targetDirPath; }

private:
    std::wstring targetDirPath;
    std::list<int> exportedIDs;
    int filesExported = 0;
    int fileExportFailures = 0;
};

} // namespace exportengine
