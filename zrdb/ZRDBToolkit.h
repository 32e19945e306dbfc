#pragma once
#include <string>
#include <vector>

namespace zrdb {

class ZRMaxIDDataSet;
class ZRSQLObject;
class ZR_SQLT3_Connection;

class ZRDBToolkit {
public:
    // One "DELETE ... WHERE sql_id = n;" per id, in order; run them together with the connection's query.
    static std::wstring buildDeleteQueries(const std::wstring& table, const std::vector<int>& ids);
    // Loads or stores the single object of a one-row table; false when there was nothing to do or find.
    static bool updateSingleObject(ZRSQLObject* object, bool store, ZRMaxIDDataSet* maxIDs, ZR_SQLT3_Connection* connection);
};

} // namespace zrdb
