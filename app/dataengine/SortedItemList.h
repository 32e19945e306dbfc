#pragma once
// The search result of the item list: the sql_ids of the matching items in the order of the sort criteria,
// and an index from row to sql_id that the item list reads. The owner guards it with its mutex.
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "dataengine/SortCriteria.h"

namespace dataengine {

class Entity;

class SortedItemList {
public:
    // Finds a live item by sql_id, null when there is none; the comparator looks items up through it.
    using ItemLookup = std::function<const Entity*(int sqlId)>;

    // Drops the result list; unless keepIndex, empties the index too.
    void clear(bool keepIndex);
    // Starts an empty result list ordered by the criteria.
    void begin(const SortCriteria& criteria);
    // Unsorted: appends. Sorted: inserts at the first place whose element is not less than the item.
    // Needs a result list.
    void insertInOrder(int sqlId, const ItemLookup& items);
    // A stored item: joins the result at its place, leaves it (erase), or stays where it is.
    // Nothing without a result list.
    void update(const Entity& item, bool erase, const ItemLookup& items);
    void rebuildIndex();
    // A whole result list at once, in its final order.
    void assign(std::vector<int> sqlIds);

    int getCount() const { return static_cast<int>(m_Index.size()); }
    // 0 for a row that is not in the index.
    int getId(int row) const;
    // The rows of the index in order (the previous result while a re-check runs).
    const std::vector<int>& getIndex() const { return m_Index; }
    // The result list, null when there is none.
    const std::vector<int>* getList() const { return m_List ? &*m_List : nullptr; }
    const SortCriteria& getCriteria() const { return m_Criteria; }

private:
    // Whether the result list holds the sql_id; the first call after a new list learns the list's ids.
    bool isListed(int sqlId);
    // The list was replaced or dropped: what was known of its ids, and that the index is a copy of it, no longer holds.
    void forgetListed();

    std::optional<std::vector<int>> m_List;
    std::vector<int> m_Index;
    SortCriteria m_Criteria;
    std::unordered_set<int> m_Listed;
    bool m_bListedKnown = false;
    // The index is a copy of the result list as it stands.
    bool m_bIndexIsList = false;
};

} // namespace dataengine
