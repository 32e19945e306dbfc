#pragma once
// The resource items of the open database (table t7), with the default set of system icons.
#include "dataengine/ResourceItem.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <list>

namespace dataengine {

class ResourceItems : public zrdb::ZRSQLObjectDataSet {
public:
    ResourceItems();
    ~ResourceItems() override = default;

    // Takes the id counters, then adds the default items.
    void initialize(zrdb::ZRMaxIDDataSet* maxIDs) override;
    void addDefaultItems();
    void addSystemIcon(int iconId);
    // The sql_id of the first system-icon item holding that icon; 0 (no icon) when none does.
    int findSystemIconItem(int iconId) const;
    void getItemsOfType(int typeMask, std::list<ResourceItem>& out) const;
};

} // namespace dataengine
