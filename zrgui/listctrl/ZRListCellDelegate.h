#pragma once
// Paints the cells of a ZRListCtrl in their handlers' colours.
#include <QStyledItemDelegate>

namespace zrlistctrl {

class ZRListCtrl;

class ZRListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ZRListCellDelegate(ZRListCtrl* list);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ZRListCtrl* m_pList;
};

} // namespace zrlistctrl
