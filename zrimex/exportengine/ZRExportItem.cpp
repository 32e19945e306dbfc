/*
 * A row type that has no getItemAsString of its own throws when asked for text.
 */
#include "zrimex/exportengine/ZRExportItem.h"

#include "zrimex/exportengine/ZRExportException.h"

namespace exportengine {

std::wstring ZRExportItem::getItemAsString() const
{
    throw ZRExportException(EXPORT_ERROR_INTERNAL, L"Calling not implemented method.");
}

} // namespace exportengine
