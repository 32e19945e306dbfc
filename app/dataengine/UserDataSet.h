#pragma once
// All items of the open database (table t1), with the lookups and bulk changes the engine needs.
#include "common/ZRBitMask.h"
#include "zrdb/ZRSQLObjectDataSet.h"

namespace dataengine {

class UserEntity;

class UserDataSet : public zrdb::ZRSQLObjectDataSet {
public:
    UserDataSet();
    ~UserDataSet() override = default;

    // Null when absent.
    UserEntity* getUserEntity(int sqlId);
    // The first item, in sql_id order, with that item id; the empty item when none has it.
    const UserEntity* findById(const int& id) const;
    // -1 counts every item.
    int countByDefinition(const int& defid) const;
    // Items sharing a bit with the mask; with an empty mask, the items filed under no category.
    int countInCategories(const zrcommon::ZRBitMask& mask) const;
    void removeCategories(const zrcommon::ZRBitMask& mask);
    void refreshAll(bool refreshFieldCaches, bool markUpdated);

private:
    template <class F>
    void forEach(F&& visit) const;
};

} // namespace dataengine
