#pragma once
// The stored items' values in the unique fields of their forms, as the uniqueness check compares them (the
// shown text, case folded), so that a store that follows another looks its values up instead of comparing
// them with every other item of its form: a run of stores (all due alarms confirmed at once) stays linear.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "dataengine/ValueConversion.h"

namespace dataengine {

class UserEntity;

class UniqueValueIndex {
public:
    // Visits every live item of the collection.
    using Walk = std::function<void(const std::function<void(const UserEntity&)>&)>;

    // The name of a unique field of `item` whose value another live item of its form (one with another id)
    // has; of those items the first in sql_id order decides, and of its clashing fields the first in field
    // order. None when the item clashes with no item. `changeCount` is the collection's now: after any change
    // but a store (seen by onFiled) the items are walked instead, and the index built again by the next check.
    std::optional<std::wstring> findClash(const UserEntity& item, std::uint64_t changeCount, const Walk& walk);
    // The collection filed the item with that sql_id (null: removed it), which moved its change count from
    // `before` to `after`. The index follows when it held for `before`; if not, the next check walks.
    void onFiled(int sqlId, const UserEntity* filed, std::uint64_t before, std::uint64_t after);
    void clear();

private:
    // Sql ids to item ids, by sql_id.
    using Holders = std::map<int, int>;
    using Buckets = std::unordered_map<std::wstring, Holders>;
    // One unique field of one form.
    struct Column {
        Buckets holdersByValue;
        // A bucket's entry stays where it is while others come and go; an iterator would not.
        std::unordered_map<int, Buckets::value_type*> bucketOf;

        void add(const UserEntity& item, int orderId);
        void remove(int sqlId);
    };
    using ColumnKey = std::pair<int, int>; // defid, field order id

    Column& column(int defid, int orderId, const Walk& walk);
    // The same answer as the index gives, by comparing the item with every other.
    static std::optional<std::wstring> findClashByWalk(const UserEntity& item, const Walk& walk);

    std::map<ColumnKey, Column> m_Columns;
    std::uint64_t m_nChangeCount = 0;
    DisplayFormat m_Format;
};

} // namespace dataengine
