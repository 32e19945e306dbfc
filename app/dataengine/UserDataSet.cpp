/*
 * Keeps three derived structures in step with the stored items: an index by item id, the alarm
 * schedule and the unique-value index. Items enter through set and setLoaded, which let the base
 * class file the object first and then update the derived data under the sql_id it returned.
 * Lookups by item id try the index, check the hit against the item and fall back to a scan. The
 * bulk changes edit items in place and then move the change count themselves.
 */
#include "dataengine/UserDataSet.h"

#include "common/SystemTimes.h"
#include "dataengine/UserEntity.h"

#include <utility>

namespace dataengine {

UserDataSet::UserDataSet() : zrdb::ZRSQLObjectDataSet(UserEntity::runtimeClass())
{
}

// Objects of another class are passed over. Although the method is const, the visitor gets
// modifiable items, which removeCategories and refreshAll rely on.
template <class F>
void UserDataSet::forEach(F&& visit) const
{
    for (const auto& [sqlId, object] : objects)
        if (auto* item = dynamic_cast<UserEntity*>(object.get()))
            visit(*item);
}

UserEntity* UserDataSet::getUserEntity(int sqlId)
{
    return const_cast<UserEntity*>(std::as_const(*this).getUserEntity(sqlId));
}

const UserEntity* UserDataSet::getUserEntity(int sqlId) const
{
    const auto found = objects.find(sqlId);
    return found == objects.end() ? nullptr : dynamic_cast<const UserEntity*>(found->second.get());
}

const UserEntity* UserDataSet::findById(const int& id) const
{
    if (const UserEntity* found = indexed(id))
        return found;
    const UserEntity* found = findByScan(id);
    // An id that no item has costs a full scan on each call and leaves the index as it was.
    if (!found)
        return &UserEntity::getEmptyUserEntity();
    rebuildIndex();
    return found;
}

const UserEntity* UserDataSet::indexed(int id) const
{
    const auto entry = m_SqlIdsById.find(id);
    if (entry == m_SqlIdsById.end())
        return nullptr;
    const UserEntity* item = getUserEntity(entry->second);
    // An entry can outlast its item, since a removal does not erase it, so the item must still
    // exist and still carry the id.
    return item && item->id == id ? item : nullptr;
}

const UserEntity* UserDataSet::findByScan(int id) const
{
    const UserEntity* found = nullptr;
    forEach([&](const UserEntity& item) {
        if (!found && item.id == id)
            found = &item;
    });
    return found;
}

void UserDataSet::rebuildIndex() const
{
    m_SqlIdsById.clear();
    m_SqlIdsById.reserve(objects.size());
    // emplace keeps the first entry for an id, so with items visited in sql_id order the lowest
    // sql_id wins.
    forEach([&](const UserEntity& item) { m_SqlIdsById.emplace(item.id, item.getSQLID()); });
}

int UserDataSet::set(const zrdb::ZRSQLObject* object, zrdb::ZRSQLObject::StateEnum state)
{
    // Read before the base class files the object, because filing moves the count and onFiled must
    // know the value the unique-value index was built for.
    const uint64_t before = getChangeCount();
    const int sqlId = ZRSQLObjectDataSet::set(object, state);
    if (state == zrdb::ZRSQLObject::STATE_DELETE) {
        m_Alarms.remove(object->getSQLID());
        m_UniqueValues.onFiled(object->getSQLID(), nullptr, before, getChangeCount());
        return sqlId;
    }
    const UserEntity* item = getUserEntity(sqlId);
    if (item) {
        // Another item with that id and a lower sql_id keeps its entry.
        const UserEntity* indexedItem = indexed(item->id);
        // With id 12 held by sql_ids 7 and 4, storing 4 replaces the entry 7, while storing 7
        // leaves the entry 4.
        if (!indexedItem || indexedItem->getSQLID() > sqlId)
            m_SqlIdsById[item->id] = sqlId;
        scheduleAlarms(*item);
    }
    m_UniqueValues.onFiled(sqlId, item, before, getChangeCount());
    return sqlId;
}

int UserDataSet::setLoaded(std::unique_ptr<zrdb::ZRSQLObject> copy)
{
    const uint64_t before = getChangeCount();
    const int sqlId = ZRSQLObjectDataSet::setLoaded(std::move(copy));
    const UserEntity* item = getUserEntity(sqlId);
    if (item)
        scheduleAlarms(*item);
    m_UniqueValues.onFiled(sqlId, item, before, getChangeCount());
    return sqlId;
}

void UserDataSet::clear()
{
    ZRSQLObjectDataSet::clear();
    m_Alarms.clear();
    m_UniqueValues.clear();
}

void UserDataSet::scheduleAlarms(const UserEntity& item)
{
    m_Alarms.set(item.getSQLID(), item.isOrphaned() ? std::nullopt : item.getAlarmDueTicks());
}

std::vector<const UserEntity*> UserDataSet::getItemsWithDueAlarm(const SYSTEMTIME& now) const
{
    std::vector<const UserEntity*> due;
    for (int sqlId : m_Alarms.dueAt(zrcommon::getSystemTimeTicks(now)))
        if (const UserEntity* item = getUserEntity(sqlId); item && !item->isDeleted())
            due.push_back(item);
    return due;
}

std::optional<std::wstring> UserDataSet::findUniqueClash(const UserEntity& item) const
{
    const std::optional<UniqueValueIndex::Clash> clash =
        m_UniqueValues.findClash(item, getChangeCount(), [this](const auto& visit) { forEach(visit); });
    if (!clash)
        return std::nullopt;
    // The clash names an item of this collection, so no null check is made. The name comes from
    // the stored item's field, not the new item's.
    return getUserEntity(clash->sqlId)->getFieldByOrderId(clash->orderId).name();
}

int UserDataSet::countByDefinition(const int& defid) const
{
    if (defid == -1)
        return size();
    int count = 0;
    forEach([&](const UserEntity& item) { count += item.defid == defid ? 1 : 0; });
    return count;
}

int UserDataSet::countInCategories(const zrcommon::ZRBitMask& mask) const
{
    int count = 0;
    forEach([&](const UserEntity& item) {
        // An item in categories 3 and 5 counts for a mask of 1 and 3. An empty mask shares no bit
        // with anything, so only the second test can then succeed.
        if ((mask & item.cats_mask).any() || (mask.none() && item.cats_mask.none()))
            ++count;
    });
    return count;
}

void UserDataSet::removeCategories(const zrcommon::ZRBitMask& mask)
{
    forEach([&](UserEntity& item) { item.removeCategories(mask); });
    // The items were edited without going through set, so the change has to be counted here.
    countChange();
}

void UserDataSet::refreshAll(bool refreshFieldCaches, bool markUpdated)
{
    forEach([&](UserEntity& item) {
        if (refreshFieldCaches)
            item.refreshCaches(true);
        if (markUpdated)
            item.setUpdated();
    });
    // The shown texts may change without the items' own marks.
    countChange();
}

} // namespace dataengine
