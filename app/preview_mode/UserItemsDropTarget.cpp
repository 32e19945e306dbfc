/*
 * Files the items of a drag under the category of the tree node they are dropped on. drop repeats
 * both tests of canDrop, because the node and the drag have to be valid at the moment of the drop
 * itself. It then parses the ids, copies the matching items under the engine's mutex and hands the
 * changed copies to a single save once the mutex is free again.
 */
#include "preview_mode/UserItemsDropTarget.h"

#include "common/UTF8Conversion.h"
#include "common/ZRMutex.h"
#include "common/ZRNumbers.h"
#include "dataengine/Data.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/UserDataList.h"
#include "preview_mode/UserItemsMimeData.h"

#include <QMimeData>

#include <sstream>

namespace preview_mode {

namespace {

bool isOwnItemDrag(const QMimeData* mime)
{
    return qobject_cast<const UserItemsMimeData*>(mime) != nullptr;
}

} // namespace

UserItemsDropTarget::UserItemsDropTarget(CatsTreeCtrl& tree) : m_Tree(tree) {}

// The bytes "12  40" with two blanks split into "12", an empty token and "40", giving the ids 12
// and 40; empty and non-numeric tokens are skipped without ending the parse.
std::list<int> UserItemsDropTarget::parseItemIds(const QByteArray& bytes)
{
    // indexOf gives -1 when there is no NUL; the whole array is then the text.
    const qsizetype end = bytes.indexOf('\0');
    const std::string utf8(bytes.constData(), static_cast<size_t>(end < 0 ? bytes.size() : end));
    std::wistringstream tokens(zrcommon::fromUTF8(utf8.c_str()));
    std::list<int> ids;
    std::wstring token;
    while (std::getline(tokens, token, L' ')) {
        if (!token.empty() && zrcommon::ZRNumbers::isInt(token, false))
            ids.push_back(zrcommon::ZRNumbers::toInt(token));
    }
    return ids;
}

bool UserItemsDropTarget::canDrop(const QMimeData* mime, const QPoint& point) const
{
    return m_Tree.getNodeByPoint(point) != nullptr && isOwnItemDrag(mime);
}

bool UserItemsDropTarget::drop(const QMimeData* mime, const QPoint& point)
{
    auto* node = static_cast<CatsTreeNode*>(m_Tree.getNodeByPoint(point));
    if (node == nullptr || !isOwnItemDrag(mime))
        return false;
    const dataengine::Category category = node->getCategory();
    dataengine::Data& data = m_Tree.getData();
    // Holds copies, not pointers into the data set, so they stay valid after the mutex is
    // released.
    std::list<dataengine::UserEntity> changed;
    {
        ZRMutexLocker locker(data.getMutex());
        if (!locker.lock())
            return false;
        dataengine::UserDataSet& items = data.getSerializator().getUserDataSet();
        for (int id : parseItemIds(mime->data(QString::fromLatin1(UserDataList::ITEMS_FORMAT)))) {
            const dataengine::UserEntity* item = items.findById(id);
            // The result counts only when it carries the id asked for, so an id without an item is
            // passed over and the rest are still filed.
            if (item->id != -1 && item->id == id) {
                changed.push_back(*item);
                changed.back().addCategories(category.getValue());
            }
        }
    }
    if (!changed.empty())
        data.saveUserItems(changed, m_Tree.handle());
    return true;
}

} // namespace preview_mode
