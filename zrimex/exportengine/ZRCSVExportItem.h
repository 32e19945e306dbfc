#pragma once
#include "zrimex/exportengine/ZRExportItem.h"

#include <string>
#include <string_view>

namespace exportengine {

// One CSV line. Values are kept as the UTF-8 line they make, so that a large export holds neither a string
// per value nor four bytes per character.
class ZRCSVExportItem : public ZRExportItem {
public:
    // The values joined by the owner's separator and one blank, each quoted where it must be.
    std::wstring getItemAsString() const override;
    // Appends the value to the line; the separator is the owner's.
    void addValue(std::wstring_view value, wchar_t separatorStart, const std::string& separatorUtf8);
    const std::string& getLineUtf8() const { return lineUtf8; }

private:
    std::string lineUtf8;
    bool hasValues = false;
};

} // namespace exportengine
