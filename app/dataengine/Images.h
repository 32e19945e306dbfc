#pragma once
// The pictures of the open database that have been loaded (table t8).
#include "zrdb/ZRSQLObjectDataSet.h"

#include <list>

namespace dataengine {

class Images : public zrdb::ZRSQLObjectDataSet {
public:
    Images();
    ~Images() override = default;

    // Marks the pictures deleted, loaded or not, so that the next save deletes their rows.
    void deleteImages(std::list<int> ids);
};

} // namespace dataengine
