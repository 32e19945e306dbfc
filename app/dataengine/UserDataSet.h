#pragma once
// All items of the open database (table t1), with the lookups and bulk changes the engine needs.
#include "common/ZRBitMask.h"
#include "dataengine/AlarmSchedule.h"
#include "dataengine/UniqueValueIndex.h"
#include "platform/SystemTime.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dataengine {

class UserEntity;

class UserDataSet : public zrdb::ZRSQLObjectDataSet {
public:
    UserDataSet();
    ~UserDataSet() override = default;

    using ZRSQLObjectDataSet::set;

    // Null when absent.
    UserEntity* getUserEntity(int sqlId);
    const UserEntity* getUserEntity(int sqlId) const;
    // The first item, in sql_id order, with that item id; the empty item when none has it.
    const UserEntity* findById(const int& id) const;
    // -1 counts every item.
    int countByDefinition(const int& defid) const;
    // Items sharing a bit with the mask; with an empty mask, the items filed under no category.
    int countInCategories(const zrcommon::ZRBitMask& mask) const;
    void removeCategories(const zrcommon::ZRBitMask& mask);
    void refreshAll(bool refreshFieldCaches, bool markUpdated);
    // The items with at least one alarm due at `now`, in sql_id order; items of a missing form never are.
    std::vector<const UserEntity*> getItemsWithDueAlarm(const SYSTEMTIME& now) const;
    // The name of the first unique field, by its own style, of the first live item in sql_id order of the
    // item's form but with another id, whose value equals the item's in the field of the same order id, as the
    // shown texts compare ignoring case; none when no item has such a field.
    std::optional<std::wstring> findUniqueClash(const UserEntity& item) const;

    int setLoaded(std::unique_ptr<zrdb::ZRSQLObject> copy) override;
    void clear() override;

protected:
    int set(const zrdb::ZRSQLObject* object, zrdb::ZRSQLObject::StateEnum state) override;

private:
    void scheduleAlarms(const UserEntity& item);
    // The indexed item when the index still holds for it, else null.
    const UserEntity* indexed(int id) const;
    const UserEntity* findByScan(int id) const;
    void rebuildIndex() const;
    template <class F>
    void forEach(F&& visit) const;

    // Item id to the lowest sql_id of an item with that id, so that finding an item by id does not walk the
    // whole collection (a save of one item looks it up). Kept up by the items stored here; rows filed by a
    // load are not indexed one by one: every hit is checked against the item, and a lookup the index cannot
    // answer walks the collection and builds the index again. Read and changed under the owner's mutex.
    mutable std::unordered_map<int, int> m_SqlIdsById;
    // Kept up by every item filed, loaded or removed here, so that the alarm tick never walks the collection.
    AlarmSchedule m_Alarms;
    // Follows the items filed or removed here; after any other change the next check walks the items, and the
    // one after builds the index again. Read and changed under the owner's mutex.
    mutable UniqueValueIndex m_UniqueValues;
};

} // namespace dataengine
