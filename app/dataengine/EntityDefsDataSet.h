#pragma once
// All form definitions of the open database (table t4).
#include "zrdb/ZRSQLObjectDataSet.h"

namespace dataengine {

class EntityDefsDataSet : public zrdb::ZRSQLObjectDataSet {
public:
    EntityDefsDataSet();
    ~EntityDefsDataSet() override = default;
};

} // namespace dataengine
