/*
 * Builds delete statements, and moves one object to or from its table through a temporary
 * collection that the connection's query works on. The result is then copied back into the
 * caller's object.
 */
#include "zrdb/ZRDBToolkit.h"

#include "common/UTF8Conversion.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZR_SQLT3_Connection.h"

namespace zrdb {

std::wstring ZRDBToolkit::buildDeleteQueries(const std::wstring& table, const std::vector<int>& ids)
{
    std::wstring text;
    // Ids 3 and 7 give two statements, each closed by its semicolon so they can run as one text;
    // no ids give an empty text.
    for (int id : ids)
        text += zrplatform::formatString(L"DELETE FROM %s WHERE sql_id = %d;", table.c_str(), id);
    return text;
}

bool ZRDBToolkit::updateSingleObject(ZRSQLObject* object, bool store, ZRMaxIDDataSet* maxIDs, ZR_SQLT3_Connection* connection)
{
    if (!object || !connection || (store && !object->needsUpdate()))
        return false;
    ZRSQLObjectDataSet single(object->getRuntimeClass());
    single.initialize(maxIDs);
    if (store && single.set(object) == 0) {
        const char* name = object->getRuntimeClass()->className;
        throw ZRDBException(zrplatform::formatString(L"Failed to load/store single object of class %s.",
                                                     zrcommon::fromUTF8(name).c_str()));
    }
    connection->query(single, store, L"", true);
    if (store)
        single.markSaved(); // outside a transaction the row is committed once its statement has run
    if (!single.initIterator())
        return false;
    // After a store this brings back the id and state, which is why markSaved() comes before it.
    object->initialize(single.getNextObject());
    return true;
}

} // namespace zrdb
