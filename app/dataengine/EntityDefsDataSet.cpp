/*
 * Loads rows as Entity objects and finds one by walking them all, since defid is not the
 * collection's key.
 */
#include "dataengine/EntityDefsDataSet.h"

#include "dataengine/Entity.h"

namespace dataengine {

EntityDefsDataSet::EntityDefsDataSet() : zrdb::ZRSQLObjectDataSet(Entity::runtimeClass())
{
}

const Entity* EntityDefsDataSet::findByDefId(int defid) const
{
    for (const auto& entry : objects) {
        // Unchecked cast: the constructor registers Entity as the row class.
        const auto* definition = static_cast<const Entity*>(entry.second.get());
        if (definition->defid == defid)
            return definition;
    }
    return nullptr;
}

} // namespace dataengine
