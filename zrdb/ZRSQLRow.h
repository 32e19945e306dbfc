#pragma once
#include <map>
#include <string>

namespace zrdb {

// One row of a free query: value texts by column name (a NULL value is an empty text).
class ZRSQLRow {
public:
    // UTF-8 name and value; a column already present keeps its first value.
    void addValue(const char* name, const char* value);

    int getColumnCount() const { return static_cast<int>(values.size()); }
    int getValueAsInt(const std::wstring& name) const;
    // The column at that position in column-name order.
    int getValueAsInt(int index) const;

private:
    std::map<std::wstring, std::wstring> values;
};

} // namespace zrdb
