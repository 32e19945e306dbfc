#pragma once
#include "zrimex/exportengine/ZRExportItem.h"

#include <string>
#include <string_view>

namespace exportengine {

class ZRCSVExport;

// One CSV line. While it is the export's current row its UTF-8 line is built in the export's one line buffer;
// once finished the row only points at its line in the export's content, so that a large export holds each
// line once, neither a string per value nor four bytes per character.
class ZRCSVExportItem final : public ZRExportItem {
public:
    // The values joined by the owner's separator and one blank, each quoted where it must be.
    std::wstring getItemAsString() const override;

private:
    friend class ZRCSVExport;
    // The line of a row that is no longer the current one: in the owner's content, or in `kept`.
    std::string_view line;
    // The line of a row left without it in the content (never ended, or given values after its end).
    std::string kept;
    bool hasValues = false;
};

} // namespace exportengine
