/*
 * Keeps the result twice: changes go to the list, while rows are read from the index, which
 * follows only when rebuildIndex copies the list. update makes that copy itself; after begin,
 * insertInOrder or assign, the old rows stay readable until the caller asks for it. A set of the
 * listed ids, built on first need, spares update a walk of the list.
 */
#include "dataengine/SortedItemList.h"

#include "dataengine/Entity.h"

#include <algorithm>

namespace dataengine {

void SortedItemList::clear(bool keepIndex)
{
    m_List.reset();
    forgetListed();
    if (!keepIndex)
        m_Index.clear();
}

void SortedItemList::begin(const SortCriteria& criteria)
{
    m_List.emplace();
    forgetListed();
    m_Criteria = criteria;
}

void SortedItemList::insertInOrder(int sqlId, const ItemLookup& items)
{
    m_bIndexIsList = false;
    if (m_bListedKnown)
        m_Listed.insert(sqlId);
    if (!m_Criteria.isSorted()) {
        m_List->push_back(sqlId);
        return;
    }
    const Entity* item = items(sqlId);
    // A binary search, so the list must already be in this order. With ascending keys 10, 20, 20,
    // 30, a new 20 goes to place 1, ahead of its equals.
    const auto place = std::partition_point(m_List->begin(), m_List->end(), [&](int listed) {
        return m_Criteria.less(items(listed), item);
    });
    m_List->insert(place, sqlId);
}

// Called for every stored item: a walk of the list and a copy of it into the index for each item of a batch grew
// with the square of the batch.
void SortedItemList::update(const Entity& item, bool erase, const ItemLookup& items)
{
    if (!m_List)
        return;
    const int sqlId = item.getSQLID();
    const bool listed = isListed(sqlId);
    if (listed && erase) {
        m_List->erase(std::find(m_List->begin(), m_List->end(), sqlId));
        m_Listed.erase(sqlId);
        m_bIndexIsList = false;
    } else if (!listed && !erase) {
        insertInOrder(sqlId, items);
    }
    // An item that stays where it is costs no copy, unless begin or assign has left the index
    // behind.
    if (!m_bIndexIsList)
        rebuildIndex();
}

void SortedItemList::rebuildIndex()
{
    if (m_List)
        m_Index = *m_List;
    else
        m_Index.clear();
    m_bIndexIsList = m_List.has_value();
}

void SortedItemList::assign(std::vector<int> sqlIds)
{
    m_List = std::move(sqlIds);
    forgetListed();
}

bool SortedItemList::isListed(int sqlId)
{
    if (!m_bListedKnown) {
        m_Listed = std::unordered_set<int>(m_List->begin(), m_List->end());
        m_bListedKnown = true;
    }
    return m_Listed.count(sqlId) != 0;
}

void SortedItemList::forgetListed()
{
    m_Listed.clear();
    m_bListedKnown = false;
    m_bIndexIsList = false;
}

int SortedItemList::getId(int row) const
{
    return row >= 0 && row < getCount() ? m_Index[row] : 0;
}

} // namespace dataengine
