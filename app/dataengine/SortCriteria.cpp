#include "dataengine/SortCriteria.h"

#include "common/UTF8Conversion.h"
#include "common/SystemTimes.h"
#include "dataengine/Entity.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>

namespace dataengine {

namespace {

enum class DateColumn { Creation, Modification };

SortCriteria::Key textKey(const std::wstring& text)
{
    SortCriteria::Key key;
    key.type = TYPE_TEXT;
    key.foldedText = zrcommon::toUTF8(zrplatform::toLower(text));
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
    std::vector<int> ids;
    ids.reserve(items.size());
    if (!isSorted()) {
        for (const KeyedItem& item : items)
            ids.push_back(item.sqlId);
        return ids;
    }
    // Each position carries its key's rank, so most comparisons read two words that lie side by side; ranks
    // of keys of different types do not compare, so a column that mixes types compares the keys alone.
    struct Ranked {
        std::uint64_t rank;
        int position;
    };
    const bool oneType = std::all_of(items.begin(), items.end(),
                                     [&](const KeyedItem& item) { return item.key.type == items.front().key.type; });
    std::vector<Ranked> ranked(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        ranked[i] = Ranked{oneType ? items[i].key.rank() : 0, static_cast<int>(i)};
    const auto rankedLess = [&](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return keyLess(items[static_cast<size_t>(a.position)].key, items[static_cast<size_t>(b.position)].key);
    };
    if (ascending) {
        std::reverse(ranked.begin(), ranked.end());
        std::stable_sort(ranked.begin(), ranked.end(), rankedLess);
    } else {
        std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) { return rankedLess(b, a); });
    }
    for (const Ranked& entry : ranked)
        ids.push_back(items[static_cast<size_t>(entry.position)].sqlId);
    return ids;
}

} // namespace dataengine
