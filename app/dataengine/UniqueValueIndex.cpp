#include "dataengine/UniqueValueIndex.h"

#include "dataengine/FieldTypes.h"
#include "dataengine/UserEntity.h"
#include "platform/Text.h"

#include <vector>

namespace dataengine {

namespace {

std::wstring comparedValue(const UserEntity& item, int orderId)
{
    return zrplatform::toLower(item.getFieldByOrderId(orderId).getValue());
}

} // namespace

void UniqueValueIndex::Column::add(const UserEntity& item, int orderId)
{
    Buckets::value_type& bucket = *holdersByValue.try_emplace(comparedValue(item, orderId)).first;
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

UniqueValueIndex::Column& UniqueValueIndex::column(int defid, int orderId, const Walk& walk)
{
    const auto [found, added] = m_Columns.try_emplace(ColumnKey{defid, orderId});
    if (added)
        walk([&](const UserEntity& item) {
            if (item.defid == defid && !item.isDeleted())
                found->second.add(item, orderId);
        });
    return found->second;
}

std::optional<std::wstring> UniqueValueIndex::findClash(const UserEntity& item, std::uint64_t changeCount,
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
    struct Candidate {
        const std::wstring* fieldName;
        const Holders* holders;
    };
    std::vector<Candidate> candidates;
    std::optional<int> firstClashing;
    for (const auto& [orderId, field] : item.fields) {
        if (!(field.style() & STYLE_UNIQUE))
            continue;
        const Buckets& buckets = column(item.defid, orderId, walk).holdersByValue;
        const auto bucket = buckets.find(zrplatform::toLower(field.getValue()));
        if (bucket == buckets.end())
            continue;
        candidates.push_back({&field.name(), &bucket->second});
        for (const auto& [sqlId, id] : bucket->second)
            if (id != item.id) {
                if (!firstClashing || sqlId < *firstClashing)
                    firstClashing = sqlId;
                break;
            }
    }
    if (!firstClashing)
        return std::nullopt;
    for (const Candidate& candidate : candidates)
        if (candidate.holders->count(*firstClashing))
            return *candidate.fieldName;
    return std::nullopt;
}

std::optional<std::wstring> UniqueValueIndex::findClashByWalk(const UserEntity& item, const Walk& walk)
{
    std::vector<std::pair<int, std::wstring>> uniqueValues;
    for (const auto& [orderId, field] : item.fields)
        if (field.style() & STYLE_UNIQUE)
            uniqueValues.emplace_back(orderId, field.getValue());
    std::optional<std::wstring> clash;
    walk([&](const UserEntity& other) {
        if (clash || other.id == item.id || other.defid != item.defid || other.isDeleted())
            return;
        for (const auto& [orderId, value] : uniqueValues)
            if (zrplatform::equalsNoCase(value, other.getFieldByOrderId(orderId).getValue())) {
                clash = item.getFieldByOrderId(orderId).name();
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
    for (auto& [key, column] : m_Columns) {
        column.remove(sqlId);
        if (filed && filed->defid == key.first && !filed->isDeleted())
            column.add(*filed, key.second);
    }
    m_nChangeCount = after;
}

void UniqueValueIndex::clear()
{
    m_Columns.clear();
}

} // namespace dataengine
