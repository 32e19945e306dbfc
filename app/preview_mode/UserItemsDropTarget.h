#pragma once
// What the category tree does with items dragged from the item list: the ids are read from the drag's
// bytes and each existing item is filed under the category of the node under the drop point, in one
// storage call. Only this process's own item lists are taken as a source, so another instance (another
// database) or another program cannot file ids here.
#include <QByteArray>
#include <QPoint>

#include <list>

class QMimeData;
class QObject;

namespace preview_mode {

class CatsTreeCtrl;

class UserItemsDropTarget {
public:
    explicit UserItemsDropTarget(CatsTreeCtrl& tree);

    // The unsigned decimal tokens between blanks, read up to the first NUL or the end of the bytes.
    static std::list<int> parseItemIds(const QByteArray& bytes);

    // A node lies under the point and the drag is items of our own list.
    bool canDrop(const QMimeData* mime, const QObject* source, const QPoint& point) const;
    bool drop(const QMimeData* mime, const QObject* source, const QPoint& point);

private:
    bool isOwnItemDrag(const QMimeData* mime, const QObject* source) const;

    CatsTreeCtrl& m_Tree;
};

} // namespace preview_mode
