/*
 * Fills the drag at construction, under the same format name that the drop target reads.
 */
#include "preview_mode/UserItemsMimeData.h"

#include "preview_mode/UserDataList.h"

namespace preview_mode {

UserItemsMimeData::UserItemsMimeData(const std::list<int>& ids)
{
    setData(QString::fromLatin1(UserDataList::ITEMS_FORMAT), UserDataList::makeItemsPayload(ids));
}

} // namespace preview_mode
