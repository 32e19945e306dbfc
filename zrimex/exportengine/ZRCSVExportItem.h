#pragma once
#include "zrimex/exportengine/ZRExportItem.h"

#include <vector>

namespace exportengine {

// One CSV line: its values in column order.
class ZRCSVExportItem : public ZRExportItem {
public:
    // The values joined by the owner's separator and one blank, each quoted where it must be.
    std::wstring getItemAsString() const override;
    void addValue(const std::wstring& value) { values.push_back(value); }

private:
    std::vector<std::wstring> values;
};

} // namespace exportengine
