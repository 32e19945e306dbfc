#include "dataengine/OpenDatabase.h"

#include "dataengine/Entity.h"
#include "dataengine/Properties.h"

namespace dataengine {

namespace {

OpenDatabase* s_database = nullptr;

} // namespace

void installOpenDatabase(OpenDatabase* database) { s_database = database; }

Properties& getProperties()
{
    if (s_database)
        return s_database->getProperties();
    static Properties defaults;
    return defaults;
}

const FileHeader& getFileHeader()
{
    if (s_database)
        return s_database->getFileHeader();
    static const FileHeader defaults;
    return defaults;
}

Entity OpenDatabase::getEntityDef(int)
{
    return Entity::getEmptyEntity();
}

Entity getEntityDef(int defid)
{
    return s_database ? s_database->getEntityDef(defid) : Entity::getEmptyEntity();
}

} // namespace dataengine
