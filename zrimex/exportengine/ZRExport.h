#pragma once
// An export job: rows that the data engine's export thread fills and the job owns.
#include "zrimex/exportengine/ZRExportItem.h"

#include <memory>
#include <vector>

namespace exportengine {

class ZRExport {
public:
    ZRExport() = default;
    ZRExport(const ZRExport&) = delete;
    ZRExport& operator=(const ZRExport&) = delete;
    virtual ~ZRExport();

    ZRExportItem* getLastItem() const { return items.empty() ? nullptr : items.back().get(); }
    int countExportItems() const { return static_cast<int>(items.size()); }
    virtual void endItem() {}
    // Writes the job's result; a job that writes nothing throws.
    virtual void flush();

protected:
    // Ownership passes to the job.
    void addItem(ZRExportItem* item);

private:
    std::vector<std::unique_ptr<ZRExportItem>> items;
};

} // namespace exportengine
