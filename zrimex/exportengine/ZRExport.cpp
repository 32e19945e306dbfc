/*
 * Each row added learns which job it belongs to, and a job type without its own flush throws.
 */
#include "zrimex/exportengine/ZRExport.h"

#include "zrimex/exportengine/ZRExportException.h"

namespace exportengine {

ZRExport::~ZRExport() = default;

void ZRExport::flush() { throw ZRExportException(L"Critical error when eding the export."); }

void ZRExport::addItem(ZRExportItem* item)
{
    item->setExportOwner(this);
    items.emplace_back(item);
}

} // namespace exportengine
