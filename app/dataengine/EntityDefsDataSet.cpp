#include "dataengine/EntityDefsDataSet.h"

#include "dataengine/Entity.h"

namespace dataengine {

EntityDefsDataSet::EntityDefsDataSet() : zrdb::ZRSQLObjectDataSet(Entity::runtimeClass())
{
}

} // namespace dataengine
