#pragma once
// An item collection for the search tests: items of one or two small forms filed in a collection of their
// own, with the search result over it guarded by a mutex as the open database guards it.
#include "common/ZRMutex.h"
#include "dataengine/UserEntity.h"
#include "dataengine/SortedItemList.h"
#include "tests/support/SystemTimes.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <string>

namespace dataengine::test {

struct ItemValues {
    std::wstring type = L"Note";
    std::wstring title;
    std::wstring count; // integer field
    int createdDay = 1; // day of the creation date in January 2026
    std::wstring categories;
};

// Fields in tab order: 0 Title (text, description), 1 Count (integer), 2 Due (date).
inline UserEntity makeItem(const ItemValues& values)
{
    UserEntity item(values.type);
    item.defid = values.type == L"Note" ? 7 : 8;
    const RECT place{0, 0, 100, 20};
    Field title = item.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
    title.value = values.title;
    item.updateField(title);
    Field count = item.addField(L"Count", TYPE_INTEGER, REP_EDITBOX, 0, place, false);
    count.value = values.count;
    item.updateField(count);
    item.addField(L"Due", TYPE_DATE, REP_DATETIME, 0, place, false);
    item.setCreationDate(fwktest::makeSystemTime(2026, 1, values.createdDay, 9));
    item.setModificationDate(fwktest::makeSystemTime(2026, 2, 29 - values.createdDay, 9));
    item.cats_mask = zrcommon::ZRBitMask(values.categories);
    item.refreshCaches(true);
    return item;
}

class ItemCollection {
public:
    ItemCollection()
    {
        items.initialize(&counters);
        mutex.create();
    }

    // Files the item as a new one under the mutex; answers its sql_id.
    int add(const UserEntity& item)
    {
        ZRMutexLocker locker(mutex);
        locker.lock();
        return items.set(&item);
    }

    const Entity* find(int sqlId) const { return static_cast<const Entity*>(items.get(sqlId)); }
    // A stored item joins the result, leaves it or keeps its place.
    void update(const Entity& item, bool erase) { result.update(item, erase, lookup); }

    zrdb::ZRMaxIDDataSet counters;
    zrdb::ZRSQLObjectDataSet items{UserEntity::runtimeClass()};
    ZRMutex mutex;
    SortedItemList result;
    const SortedItemList::ItemLookup lookup = [this](int sqlId) { return find(sqlId); };
};

} // namespace dataengine::test
