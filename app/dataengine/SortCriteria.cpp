#include "dataengine/SortCriteria.h"

#include "common/SystemTimes.h"
#include "dataengine/Entity.h"
#include "platform/Text.h"

#include <algorithm>
#include <numeric>

namespace dataengine {

namespace {

enum class DateColumn { Creation, Modification };

SortCriteria::Key textKey(const std::wstring& text)
{
    SortCriteria::Key key;
    key.type = TYPE_TEXT;
    key.foldedText = zrplatform::toLower(text);
    return key;
}

SortCriteria::Key dateKey(const Entity& item, DateColumn column)
{
    SortCriteria::Key key;
    key.type = TYPE_DATETIME;
    key.ticks = zrcommon::getSystemTimeTicks(column == DateColumn::Creation ? item.getCreationDate()
                                                                             : item.getModificationDate());
    return key;
}

} // namespace

SortCriteria::Key SortCriteria::keyOf(const Entity& item) const
{
    if (fieldColumns && fieldKey != -1)
        return item.getFieldByTabOrder(fieldKey)->sortKey();
    if (fieldColumns) {
        if (column == columnCount - 1)
            return dateKey(item, DateColumn::Modification);
        if (column == columnCount - 2)
            return dateKey(item, DateColumn::Creation);
        return Key();
    }
    switch (column) {
    case 0: return textKey(item.getDescription());
    case 1: return textKey(item.name);
    case 2: return dateKey(item, DateColumn::Creation);
    case 3: return dateKey(item, DateColumn::Modification);
    default: return Key();
    }
}

bool SortCriteria::less(const Key& a, const Key& b) const
{
    const bool c = keyLess(a, b);
    return ascending ? c : !c;
}

bool SortCriteria::less(const Entity* a, const Entity* b) const
{
    if (!a || !b)
        return false;
    return less(keyOf(*a), keyOf(*b));
}

std::vector<int> SortCriteria::order(const std::vector<KeyedItem>& items) const
{
    if (isSorted()) {
        // Positions are sorted instead of the items, so only ints move.
        std::vector<int> positions(items.size());
        std::iota(positions.begin(), positions.end(), 0);
        if (ascending) {
            std::reverse(positions.begin(), positions.end());
            std::stable_sort(positions.begin(), positions.end(),
                             [&](int a, int b) { return keyLess(items[a].key, items[b].key); });
        } else {
            std::stable_sort(positions.begin(), positions.end(),
                             [&](int a, int b) { return keyLess(items[b].key, items[a].key); });
        }
        std::vector<int> ids;
        ids.reserve(items.size());
        for (int position : positions)
            ids.push_back(items[position].sqlId);
        return ids;
    }
    std::vector<int> ids;
    ids.reserve(items.size());
    for (const KeyedItem& item : items)
        ids.push_back(item.sqlId);
    return ids;
}

} // namespace dataengine
