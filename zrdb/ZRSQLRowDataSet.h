/*
 * Carries a free query to the connection and its rows back: the connection's SQLite callback
 * appends a copy of each row.
 */
#pragma once
#include "zrdb/ZRSQLRow.h"

#include <list>
#include <string>

namespace zrdb {

// The rows a free SELECT returned, in order.
class ZRSQLRowDataSet {
public:
    explicit ZRSQLRowDataSet(const std::wstring& query) : readQuery(query) {}

    const std::wstring& getReadQuery() const { return readQuery; }
    const std::list<ZRSQLRow>& getRowList() const { return rows; }
    // Also true when the query failed before its first row.
    bool isEmpty() const { return rows.empty(); }
    void append(const ZRSQLRow& row) { rows.push_back(row); }

private:
    std::list<ZRSQLRow> rows;
    std::wstring readQuery;
};

} // namespace zrdb
