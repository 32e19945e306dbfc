#pragma once
// The stored items' values in their unique fields, as the uniqueness check compares them (the shown text,
// case folded), so that a store that follows another looks the new item's values up instead of comparing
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
    // Visits every live item of the collection, by sql_id ascending.
    using Walk = std::function<void(const std::function<void(const UserEntity&)>&)>;
    // A stored item and its unique field that holds the value the new item has in the field of that order id.
    struct Clash {
        int sqlId;
        int orderId;
    };

    // The first stored item in sql_id order, of the new item's form but with another id, that has a unique
    // field (by its own style) whose value equals the new item's in the field of the same order id; with the
    // first such field. None when no item has one. `changeCount` is the collection's now: after any change but
    // a store (seen by onFiled) the items are walked instead, and the index built again by the next check.
    std::optional<Clash> findClash(const UserEntity& item, std::uint64_t changeCount, const Walk& walk);
    // The collection filed the item with that sql_id (null: removed it), which moved its change count from
    // `before` to `after`. The index follows when it held for `before`; if not, the next check walks.
    void onFiled(int sqlId, const UserEntity* filed, std::uint64_t before, std::uint64_t after);
    void clear();

private:
    // Sql ids to item ids, by sql_id.
    using Holders = std::map<int, int>;
    using Buckets = std::unordered_map<std::wstring, Holders>;
    // The values of one unique field (by order id) of the items of one form.
    struct Column {
        Buckets holdersByValue;
        // A bucket's entry stays where it is while others come and go; an iterator would not.
        std::unordered_map<int, Buckets::value_type*> bucketOf;

        void add(const UserEntity& item, int orderId);
        void remove(int sqlId);
    };
    // A form's columns by order id: one for each field that is unique in at least one of its items.
    using FormColumns = std::map<int, Column>;

    FormColumns& formColumns(int defid, const Walk& walk);
    static void addItem(FormColumns& columns, const UserEntity& item);
    // The same answer as the index gives, by comparing the item with every other.
    static std::optional<Clash> findClashByWalk(const UserEntity& item, const Walk& walk);

    std::map<int, FormColumns> m_Forms;
    std::uint64_t m_nChangeCount = 0;
    DisplayFormat m_Format;
};

} // namespace dataengine
