#pragma once
// A sorted list over a vector of items of type T: the instance gives each item's identifier, the text of
// each of its cells and the order of two items for a column; the template sorts and fills the rows.
#include "zrgui/ZRSortedListBase.h"
#include "zrgui/ZRSortedListHeader.h"
#include "zrgui/ZRSortedListModel.h"

#include <QItemSelection>
#include <QItemSelectionModel>

#include <algorithm>
#include <set>
#include <vector>

namespace zrgui {

template <typename T>
class ZRSortedListTempl : public ZRSortedListBase {
public:
    using ZRSortedListBase::ZRSortedListBase;

    virtual void setItems(const std::vector<T>& items)
    {
        m_Items = items;
        if (getHeader()->getSortColumn() != -1)
            sortItems();
        fillList();
    }

    // Equal items keep their order (a stable sort).
    virtual void sortItems()
    {
        const int column = getHeader()->getSortColumn();
        const bool ascending = getHeader()->getSortOrder() != 0;
        std::stable_sort(m_Items.begin(), m_Items.end(), [&](const T& a, const T& b) {
            return ascending ? lessThan(a, b, column) : lessThan(b, a, column);
        });
    }

    // False for a column the instance does not know.
    virtual bool getItemCellData(int column, const T& item, CellData& data) = 0;
    virtual int getItemCount() { return static_cast<int>(m_Items.size()); }

    virtual void fillList()
    {
        if (isOwnerData()) {
            getModel()->setItemCount(getItemCount());
            if (getItemCount() == 0)
                viewport()->update();
            return;
        }
        std::set<uint32_t> selected;
        for (int row : getSelectedRows())
            selected.insert(getItemIdentifier(row));
        getModel()->deleteAllRows();
        QItemSelection selection;
        if (getColumnCount() > 0) {
            for (const T& item : m_Items) {
                CellData data;
                getItemCellData(0, item, data);
                const int row = getModel()->insertRow(getRowCount(), data.text);
                for (int column = 1; column < getColumnCount(); ++column) {
                    getItemCellData(column, item, data);
                    getModel()->setCellText(row, column, data.text);
                }
                const uint32_t id = itemIdentifier(item);
                getModel()->setItemData(row, id);
                if (selected.count(id) != 0)
                    selection.select(getModel()->index(row, 0), getModel()->index(row, getColumnCount() - 1));
            }
        }
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        if (getRowCount() > 0 && selection.isEmpty())
            selectRow(0, true);
    }

    void refresh() override
    {
        if (getHeader()->getSortColumn() != -1)
            sortItems();
        fillList();
    }

    const std::vector<T>& getItems() const { return m_Items; }

protected:
    virtual uint32_t itemIdentifier(const T& item) const = 0;
    // Whether a goes before b in ascending order of the column.
    virtual bool lessThan(const T& a, const T& b, int column) const = 0;

    std::vector<T> m_Items;
};

} // namespace zrgui
