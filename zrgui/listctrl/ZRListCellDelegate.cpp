#include "zrgui/listctrl/ZRListCellDelegate.h"

#include "zrgui/CellData.h"
#include "zrgui/listctrl/ZRCell.h"
#include "zrgui/listctrl/ZRListCtrl.h"

namespace zrlistctrl {

ZRListCellDelegate::ZRListCellDelegate(ZRListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

void ZRListCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A cell is laid out whole for each paint: a form named with megabytes held the designer for most of a minute.
    // The value and its editor keep the whole text.
    option->text.truncate(static_cast<qsizetype>(zrgui::MAX_CELL_CHARACTERS));
    const ZRCell* cell = m_pList->getCellHandler(index.row(), index.column());
    if (cell == nullptr)
        return;
    const QColor text = cell->getTextColor();
    if (text.isValid()) {
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::HighlightedText, text);
    }
    const QColor background = cell->getBkgndColor();
    if (background.isValid())
        option->backgroundBrush = background;
}

} // namespace zrlistctrl
