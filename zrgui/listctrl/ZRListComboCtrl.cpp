/*
 * Writes the selected item's number to its cell when the edit ends and tells the list.
 */
#include "zrgui/listctrl/ZRListComboCtrl.h"

#include "zrgui/listctrl/ZRCellCombo.h"
#include "zrgui/listctrl/ZRListComboEnding.h"
#include "zrgui/listctrl/ZRListCtrl.h"

namespace zrlistctrl {

ZRListComboCtrl::ZRListComboCtrl(ZRListCtrl* list, ZRCellCombo* cell, QWidget* parent)
    : QComboBox(parent), m_pCell(cell)
{
    auto* ending = new ZRListComboEnding(this, list, [this, list] { commit(list); });
    ending->watchPopup();
}

void ZRListComboCtrl::commit(ZRListCtrl* list)
{
    // An empty selection becomes -1, the cell's value for no choice.
    const int value = currentIndex() < 0 ? -1 : itemData(currentIndex()).toInt();
    m_pCell->setValue(value);
    // The list is told the number as text, such as "3", not the choice's text.
    list->onListItemChanged(m_pCell->getRow(), m_pCell->getCol(), QString::number(value));
}

} // namespace zrlistctrl
