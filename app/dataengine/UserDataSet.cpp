#include "dataengine/UserDataSet.h"

#include "dataengine/UserEntity.h"

namespace dataengine {

UserDataSet::UserDataSet() : zrdb::ZRSQLObjectDataSet(UserEntity::runtimeClass())
{
}

template <class F>
void UserDataSet::forEach(F&& visit) const
{
    for (const auto& [sqlId, object] : objects)
        if (auto* item = dynamic_cast<UserEntity*>(object.get()))
            visit(*item);
}

UserEntity* UserDataSet::getUserEntity(int sqlId)
{
    const auto found = objects.find(sqlId);
    return found == objects.end() ? nullptr : dynamic_cast<UserEntity*>(found->second.get());
}

const UserEntity* UserDataSet::findById(const int& id) const
{
    const UserEntity* found = nullptr;
    forEach([&](const UserEntity& item) {
        if (!found && item.id == id)
            found = &item;
    });
    return found ? found : &UserEntity::getEmptyUserEntity();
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
        if ((mask & item.cats_mask).any() || (mask.none() && item.cats_mask.none()))
            ++count;
    });
    return count;
}

void UserDataSet::removeCategories(const zrcommon::ZRBitMask& mask)
{
    forEach([&](UserEntity& item) { item.removeCategories(mask); });
}

void UserDataSet::refreshAll(bool refreshFieldCaches, bool markUpdated)
{
    forEach([&](UserEntity& item) {
        if (refreshFieldCaches)
            item.refreshCaches(true);
        if (markUpdated)
            item.setUpdated();
    });
}

} // namespace dataengine
