#include "dataengine/UniqueValueIndex.h"

#include "dataengine/FieldTypes.h"
#include "dataengine/UserEntity.h"
#include "platform/Text.h"

#include <unordered_map>

namespace dataengine {

namespace {

// The new item's value in the field of that order id, as the stored items' unique fields compare with it; an
// item without the field offers the empty field's.
const std::wstring& valueOf(const UserEntity& item, int orderId, std::unordered_map<int, std::wstring>& read)
{
    const auto [found, added] = read.try_emplace(orderId);
    if (added)
        found->second = item.getFieldByOrderId(orderId).getValue();
    return found->second;
}

} // namespace

void UniqueValueIndex::Column::add(const UserEntity& item, int orderId)
{
    const std::wstring value = zrplatform::toLower(item.getFieldByOrderId(orderId).getValue());
    Buckets::value_type& bucket = *holdersByValue.try_emplace(value).first;
    bucket.second.emplace(item.getSQLID(), item.id);
    bucketOf.emplace(item.getSQLID(), &bucket);
}

void UniqueValueIndex::Column::remove(int sqlId)
{
    const auto entry = bucketOf.find(sqlId);
    if (entry == bucketOf.end())
        return;
    Buckets::value_type& bucket = *entry->second;
    bucketOf.erase(entry);
    bucket.second.erase(sqlId);
    if (bucket.second.empty())
        holdersByValue.erase(bucket.first);
}

void UniqueValueIndex::addItem(FormColumns& columns, const UserEntity& item)
{
    if (item.isDeleted())
        return;
    for (const auto& [orderId, field] : item.fields)
        if (field.style() & STYLE_UNIQUE)
            columns[orderId].add(item, orderId);
}

UniqueValueIndex::FormColumns& UniqueValueIndex::formColumns(int defid, const Walk& walk)
{
    const auto [found, added] = m_Forms.try_emplace(defid);
    if (added)
        walk([&](const UserEntity& item) {
            if (item.defid == defid)
                addItem(found->second, item);
        });
    return found->second;
}

std::optional<UniqueValueIndex::Clash> UniqueValueIndex::findClash(const UserEntity& item, std::uint64_t changeCount,
                                                                   const Walk& walk)
{
    const DisplayFormat format = currentDisplayFormat();
    if (changeCount != m_nChangeCount || format != m_Format) {
        // Built now, the index would serve one store (a save marks the items in between): a walk costs less.
        // It is built when the next store follows this one with nothing else in between.
        clear();
        m_nChangeCount = changeCount;
        m_Format = format;
        return findClashByWalk(item, walk);
    }
    std::unordered_map<int, std::wstring> read;
    std::optional<Clash> first;
    for (const auto& [orderId, column] : formColumns(item.defid, walk)) {
        const auto bucket = column.holdersByValue.find(zrplatform::toLower(valueOf(item, orderId, read)));
        if (bucket == column.holdersByValue.end())
            continue;
        for (const auto& [sqlId, id] : bucket->second)
            if (id != item.id) {
                // Columns come by order id: of one item's clashing fields the first found is its first.
                if (!first || sqlId < first->sqlId)
                    first = Clash{sqlId, orderId};
                break;
            }
    }
    return first;
}

std::optional<UniqueValueIndex::Clash> UniqueValueIndex::findClashByWalk(const UserEntity& item, const Walk& walk)
{
    std::unordered_map<int, std::wstring> read;
    std::optional<Clash> clash;
    walk([&](const UserEntity& other) {
        if (clash || other.id == item.id || other.defid != item.defid || other.isDeleted())
            return;
        for (const auto& [orderId, field] : other.fields)
            if ((field.style() & STYLE_UNIQUE) &&
                zrplatform::equalsNoCase(field.getValue(), valueOf(item, orderId, read))) {
                clash = Clash{other.getSQLID(), orderId};
                return;
            }
    });
    return clash;
}

void UniqueValueIndex::onFiled(int sqlId, const UserEntity* filed, std::uint64_t before, std::uint64_t after)
{
    if (before != m_nChangeCount) {
        clear();
        return;
    }
    for (auto& [defid, columns] : m_Forms) {
        for (auto& [orderId, column] : columns)
            column.remove(sqlId);
        if (filed && filed->defid == defid)
            addItem(columns, *filed);
    }
    m_nChangeCount = after;
}

void UniqueValueIndex::clear()
{
    m_Forms.clear();
}

} // namespace dataengine
