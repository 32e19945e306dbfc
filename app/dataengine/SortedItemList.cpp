#include "dataengine/SortedItemList.h"

#include "dataengine/Entity.h"

#include <algorithm>

namespace dataengine {

void SortedItemList::clear(bool keepIndex)
{
    m_List.reset();
    if (!keepIndex)
        m_Index.clear();
}

void SortedItemList::begin(const SortCriteria& criteria)
{
    m_List.emplace();
    m_Criteria = criteria;
}

void SortedItemList::insertInOrder(int sqlId, const ItemLookup& items)
{
    if (!m_Criteria.isSorted()) {
        m_List->push_back(sqlId);
        return;
    }
    const Entity* item = items(sqlId);
    const auto place = std::partition_point(m_List->begin(), m_List->end(), [&](int listed) {
        return m_Criteria.less(items(listed), item);
    });
    m_List->insert(place, sqlId);
}

void SortedItemList::update(const Entity& item, bool erase, const ItemLookup& items)
{
    if (!m_List)
        return;
    const int sqlId = item.getSQLID();
    const auto found = std::find(m_List->begin(), m_List->end(), sqlId);
    if (found == m_List->end()) {
        if (!erase)
            insertInOrder(sqlId, items);
    } else if (erase) {
        m_List->erase(found);
    }
    rebuildIndex();
}

void SortedItemList::rebuildIndex()
{
    if (m_List)
        m_Index = *m_List;
    else
        m_Index.clear();
}

void SortedItemList::assign(std::vector<int> sqlIds)
{
    m_List = std::move(sqlIds);
}

int SortedItemList::getId(int row) const
{
    return row >= 0 && row < getCount() ? m_Index[row] : 0;
}

} // namespace dataengine
