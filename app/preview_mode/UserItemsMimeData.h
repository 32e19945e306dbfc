#pragma once
// The data of items dragged from the item list: their ids in the clipboard format of dragged items. A drop
// target knows a drag of this process's own list by this class, which another program's data never is.
#include <QMimeData>

#include <list>

namespace preview_mode {

class UserItemsMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit UserItemsMimeData(const std::list<int>& ids);
};

} // namespace preview_mode
