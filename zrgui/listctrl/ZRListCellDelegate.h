#pragma once
// Paints the cells of a ZRListCtrl in their handlers' colours, paints check box cells and toggles them on
// a click into the box.
#include <QStyledItemDelegate>

namespace zrlistctrl {

class ZRListCtrl;

class ZRListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ZRListCellDelegate(ZRListCtrl* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ZRListCtrl* m_pList;
};

} // namespace zrlistctrl
