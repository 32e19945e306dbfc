/*
 * A row cannot be copied and holds only a plain pointer back to its job, null until
 * ZRExport::addItem sets it; the job owns the row.
 */
#pragma once
#include <string>

namespace exportengine {

class ZRExport;

// One row of an export job.
class ZRExportItem {
public:
    ZRExportItem() = default;
    ZRExportItem(const ZRExportItem&) = delete;
    ZRExportItem& operator=(const ZRExportItem&) = delete;
    virtual ~ZRExportItem() = default;

    virtual std::wstring getItemAsString() const;

protected:
    friend class ZRExport;
    void setExportOwner(ZRExport* job) { owner = job; }
    ZRExport* getExportOwner() const { return owner; }

private:
    ZRExport* owner = nullptr;
};

} // namespace exportengine
