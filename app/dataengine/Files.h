#pragma once
// The attached files of the open database that have been loaded (table t9).
#include "zrdb/ZRSQLObjectDataSet.h"

namespace dataengine {

class Files : public zrdb::ZRSQLObjectDataSet {
public:
    Files();
    ~Files() override = default;
};

} // namespace dataengine
