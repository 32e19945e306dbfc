/*
 * Fills the collection with one system-icon item for each built-in icon id and searches it by icon
 * or by type. The base class receives the id counters before the first default item is set.
 */
#include "dataengine/ResourceItems.h"

namespace dataengine {

namespace {
constexpr int kDefaultIcons[] = {161, 128, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187};
}

ResourceItems::ResourceItems() : zrdb::ZRSQLObjectDataSet(ResourceItem::runtimeClass())
{
}

void ResourceItems::initialize(zrdb::ZRMaxIDDataSet* maxIDs)
{
    zrdb::ZRSQLObjectDataSet::initialize(maxIDs);
    addDefaultItems();
}

void ResourceItems::addDefaultItems()
{
    for (const int iconId : kDefaultIcons)
        addSystemIcon(iconId);
}

void ResourceItems::addSystemIcon(int iconId)
{
    ResourceItem item(ResourceItem::TYPE_SYSTEM_ICON);
    item.setIconId(iconId);
    set(&item);
}

int ResourceItems::findSystemIconItem(int iconId) const
{
    for (const auto& [sqlId, object] : objects) {
        const auto* item = dynamic_cast<const ResourceItem*>(object.get());
        if (item && item->getType() == ResourceItem::TYPE_SYSTEM_ICON && item->getIconId() == iconId)
            return sqlId;
    }
    return 0;
}

// Types are tested as bits: a mask of 2 picks the system icons, 3 picks items of both types. The
// list receives copies with handlers of their own, so changing them leaves the collection as it
// was.
void ResourceItems::getItemsOfType(int typeMask, std::list<ResourceItem>& out) const
{
    out.clear();
    for (const auto& [sqlId, object] : objects) {
        const auto* item = dynamic_cast<const ResourceItem*>(object.get());
        if (item && (item->getType() & typeMask))
            out.push_back(*item);
    }
}

} // namespace dataengine
