/*
 * Collects the checked items' numbers when the edit ends, stores them in the cell and reports the
 * resulting text to the list.
 */
#include "zrgui/listctrl/ZRListCheckComboBoxCtrl.h"

#include "zrgui/listctrl/ZRCellCheckComboBox.h"
#include "zrgui/listctrl/ZRListComboEnding.h"
#include "zrgui/listctrl/ZRListCtrl.h"

namespace zrlistctrl {

ZRListCheckComboBoxCtrl::ZRListCheckComboBoxCtrl(ZRListCtrl* list, ZRCellCheckComboBox* cell, QWidget* parent)
    : ZRCheckComboBox(parent), m_pCell(cell)
{
    auto* ending = new ZRListComboEnding(this, list, [this, list] { commit(list); });
    ending->watchPopup();
}

void ZRListCheckComboBoxCtrl::commit(ZRListCtrl* list)
{
    QList<int> checked;
    for (int index = 0; index < count(); ++index)
        if (GetCheck(index))
            checked.append(itemData(index).toInt());
    // The cell copies the list, so a local one will do. Values now follow item order, whatever
    // order the cell held before.
    const QString text = m_pCell->setValue(&checked);
    list->onListItemChanged(m_pCell->getRow(), m_pCell->getCol(), text);
}

} // namespace zrlistctrl
