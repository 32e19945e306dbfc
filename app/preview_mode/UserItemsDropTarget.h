#pragma once
// What the category tree does with items dragged from the item list: the ids are read from the drag's
// bytes and each existing item is filed under the category of the node under the drop point, in one
// storage call. Only the data of this process's own item lists is taken, so another instance (another
// database) or another program cannot file ids here.
#include <QByteArray>
#include <QPoint>

#include <list>

class QMimeData;

namespace preview_mode {

class CatsTreeCtrl;

class UserItemsDropTarget {
public:
    explicit UserItemsDropTarget(CatsTreeCtrl& tree);

    // The unsigned decimal tokens between blanks, read up to the first NUL or the end of the bytes.
    static std::list<int> parseItemIds(const QByteArray& bytes);

    // A node lies under the point and the drag is items of our own list.
    bool canDrop(const QMimeData* mime, const QPoint& point) const;
    bool drop(const QMimeData* mime, const QPoint& point);

    CatsTreeCtrl& m_Tree;
};

} // namespace preview_mode
