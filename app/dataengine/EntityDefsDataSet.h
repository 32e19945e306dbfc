#pragma once
// All form definitions of the open database (table t4).
#include "zrdb/ZRSQLObjectDataSet.h"

namespace dataengine {

class Entity;

class EntityDefsDataSet : public zrdb::ZRSQLObjectDataSet {
public:
    EntityDefsDataSet();
    ~EntityDefsDataSet() override = default;

    // The first definition (ascending sql_id) with that defid; null when none has it. Walks without the
    // collection's cursor, so readers on several threads do not disturb each other.
    const Entity* findByDefId(int defid) const;
};

} // namespace dataengine
