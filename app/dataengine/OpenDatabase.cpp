#include "dataengine/OpenDatabase.h"

#include "dataengine/Properties.h"
#include "zrdb/ZR_SQLT3_Connection.h"

namespace dataengine {

namespace {

const OpenDatabase* databaseInScope()
{
    return dynamic_cast<const OpenDatabase*>(zrdb::ZRRecordContextScope::currentPart());
}

} // namespace

void attachDatabase(zrdb::ZR_SQLT3_Connection& connection, const FileHeader& header, Properties& properties)
{
    connection.setRecordContextPart(std::make_shared<OpenDatabase>(header, properties));
}

DatabaseScope::DatabaseScope(const zrdb::ZR_SQLT3_Connection& connection) : m_Scope(connection.getRecordContext()) {}

DatabaseScope::DatabaseScope(const FileHeader& header, Properties& properties)
    : m_Scope(zrdb::ZRRecordContext{zrdb::ZRRecordContextScope::current().cipher,
                                     std::make_shared<OpenDatabase>(header, properties)})
{
}

Properties& getProperties()
{
    if (const OpenDatabase* database = databaseInScope())
        return database->getProperties();
    static Properties defaults;
    return defaults;
}

const FileHeader& getFileHeader()
{
    if (const OpenDatabase* database = databaseInScope())
        return database->getFileHeader();
    static const FileHeader defaults;
    return defaults;
}

} // namespace dataengine
