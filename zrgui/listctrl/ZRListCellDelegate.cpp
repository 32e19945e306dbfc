#include "zrgui/listctrl/ZRListCellDelegate.h"

#include "zrgui/listctrl/ZRCell.h"
#include "zrgui/listctrl/ZRListCtrl.h"

namespace zrlistctrl {

ZRListCellDelegate::ZRListCellDelegate(ZRListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

void ZRListCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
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
