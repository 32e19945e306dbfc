#pragma once
// Draws one cell of a sorted list from the list's CellData: the background, the image, then the chunks
// (links in the link colour) or the plain text, and the row's bottom line.
#include <QStyledItemDelegate>

namespace zrgui {

class ZRSortedListBase;

class ZRSortedListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ZRSortedListDelegate(ZRSortedListBase& list);
    ~ZRSortedListDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ZRSortedListBase& m_List;
};

} // namespace zrgui
