#pragma once
// The result of the last search: the matching items' sql_ids in sort order, and an index from list row to
// sql_id that the item list reads row by row. Touched under Data's mutex.
#include <list>
#include <map>
#include <memory>

namespace dataengine {

class UserEntity;

// The sort order of the item list, as its header gives it.
struct SortCriteria {
    // a goes before b (both sql_ids of stored items).
    bool less(int sqlIdA, int sqlIdB) const;

    int column = -1;       // -1: not sorted
    int ascending = 0;     // 1 ascending, 0 descending
    int fieldColumns = 0;  // 1: the columns are the fields of one form
    int fieldKey = -1;     // tab order of the field shown in the sort column, -1 for none
    int columnCount = -1;
};

class SortedItemList {
public:
    // Deletes the result list; unless keepIndex, empties the index too.
    void clear(bool keepIndex)
    {
        m_pResult.reset();
        if (!keepIndex)
            m_Index.clear();
    }
    void begin(const SortCriteria& criteria)
    {
        m_pResult = std::make_unique<std::list<int>>();
        m_Criteria = criteria;
    }
    void insertInOrder(int sqlId);
    void update(const UserEntity& item, bool erase);
    void rebuildIndex()
    {
        m_Index.clear();
        if (!m_pResult)
            return;
        int row = 0;
        for (int id : *m_pResult)
            m_Index[row++] = id;
    }

    int getCount() const { return static_cast<int>(m_Index.size()); }
    // 0 when the row is not in the index.
    int getId(int row) const
    {
        const auto found = m_Index.find(row);
        return found == m_Index.end() ? 0 : found->second;
    }
    const std::list<int>* getResult() const { return m_pResult.get(); }
    const SortCriteria& getCriteria() const { return m_Criteria; }

private:
    std::unique_ptr<std::list<int>> m_pResult;
    std::map<int, int> m_Index;
    SortCriteria m_Criteria;
};

} // namespace dataengine
