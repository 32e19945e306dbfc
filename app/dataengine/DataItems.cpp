// Storing and removing items, and the item queries that go with them.
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "common/ZRStateLocker.h"
#include "dataengine/AppServices.h"
#include "dataengine/Categories.h"
#include "dataengine/DataSetChange.h"
#include "dataengine/Files.h"
#include "dataengine/Images.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "dataengine/ValidationException.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"

namespace dataengine {

namespace {

LPARAM originatorParam(HWND originator)
{
    return reinterpret_cast<LPARAM>(originator);
}

// The attached files of the item's File fields that hold a plain row id; each once.
std::vector<int> attachedFileIds(const Entity& item)
{
    std::vector<int> ids;
    for (const auto& [orderId, field] : item.fields) {
        const std::wstring value = field.getValue();
        if (field.rep() != REP_FILE || !zrcommon::ZRNumbers::isInt(value, false))
            continue;
        const int id = zrcommon::ZRNumbers::toInt(value);
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

} // namespace

SortedItemList::ItemLookup Data::itemLookup()
{
    UserDataSet& items = m_Serializator.getUserDataSet();
    return [&items](int sqlId) -> const Entity* { return items.getUserEntity(sqlId); };
}

void Data::saveUserItem(UserEntity& item, HWND originator)
{
    // Records read and written here belong to this database.
    const DatabaseScope scope(m_Connection);
    std::wstring fieldName;
    if (!checkUniqueValues(item, fieldName))
        throw ValidationException(zrplatform::formatString(
            L"Value in field '%s' is not unique.\nAt least one data item of type '%s' has the same value in this field.",
            fieldName.c_str(), item.name.c_str()));
    item.setModificationDate(zrcommon::getCurrentTime());
    item.refreshCaches(true);
    const bool includeUncategorised = getSettings().always_show_items_without_cats;
    const SearchData criteria = getSearchData();

    UserDataSet& items = m_Serializator.getUserDataSet();
    Categories& categories = m_Serializator.getCategories();
    {
        SetChange change(*this);
        const bool isNew = item.id == -1;
        UserEntity copy(item);
        if (isNew) {
            categories.updateStatistics(item, zrcommon::ZRBitMask());
            item.id = copy.id = nextId();
        } else {
            const UserEntity& stored = *items.findById(item.id);
            categories.updateStatistics(item, stored.cats_mask);
            // The stored row is replaced, whichever row (or none) the caller's copy came from.
            if (stored.id != -1)
                static_cast<zrdb::ZRSQLObject&>(copy) = stored;
        }
        // The filed object comes back to the caller: a second store of the same item finds its row.
        items.get(items.set(&copy), &item);
        const bool leaves = !isNew && !item.matches(criteria, includeUncategorised);
        m_SortedItems.update(item, leaves, itemLookup());
    }
    notify(DATA_EVENT_ITEMS, zrplatform::WM_APP_ITEM_CHANGED, static_cast<WPARAM>(item.id),
           originatorParam(originator), true);
}

void Data::saveUserItems(std::list<UserEntity>& items, HWND originator)
{
    if (items.empty())
        return;
    {
        // Quiet only for this batch's own messages: the mutex is held throughout, so what another thread
        // notifies meanwhile waits for the batch and is delivered after it.
        ZRMutexLocker lock(getMutex());
        lock.lock();
        zrcommon::ZRStateLocker quiet(m_nFlags, DATA_FLAG_NOTIFY, false);
        for (UserEntity& item : items)
            saveUserItem(item, originator);
    }
    // Announced once, as a single store is: the quiet batch dropped its own notice, and autosave never wrote it.
    onChangesResumed();
    if (items.size() == 1)
        notify(DATA_EVENT_ITEMS, zrplatform::WM_APP_ITEM_CHANGED, static_cast<WPARAM>(items.front().id),
               originatorParam(originator), true);
    else
        notify(DATA_EVENT_ITEMS, zrplatform::WM_APP_ITEMS_CHANGED, 0, originatorParam(originator), true);
}

bool Data::checkUniqueValues(const UserEntity& item, std::wstring& fieldName)
{
    const DatabaseScope scope(m_Connection);
    const Entity definition = getEntityDef(item.defid);
    if (std::none_of(definition.fields.begin(), definition.fields.end(),
                     [](const auto& entry) { return (entry.second.style() & STYLE_UNIQUE) != 0; }))
        return true;
    ZRMutexLocker lock(getMutex());
    lock.lock();
    const std::optional<std::wstring> clash = m_Serializator.getUserDataSet().findUniqueClash(item);
    if (clash)
        fieldName = *clash;
    return !clash;
}

void Data::removeUserItem(int id)
{
    const DatabaseScope scope(m_Connection);
    // The connection before the mutex, as a save takes them: the files are read while a save may run.
    const auto connectionLock = lockConnection();
    SetChange change(*this);
    removeUserItemLocked(id);
}

// Everything that can fail is checked and read first, so a failure leaves the database as it was.
// The attached files' rows go with the next save, in its transaction, like the item itself.
// Called with the connection locked and under the mutex.
void Data::removeUserItemLocked(int id)
{
    UserDataSet& items = m_Serializator.getUserDataSet();
    const UserEntity item = *items.findById(id);
    if (item.id == -1)
        throw zrcommon::ZRException(zrplatform::formatString(L"Data::removeUserItem: identifier %d not found!", id));
    std::list<int> pictureIds;
    item.getImageIds(pictureIds);
    const std::vector<int> fileIds = attachedFileIds(item);
    Files& files = m_Serializator.getFiles();
    std::vector<int> unread;
    for (int fileId : fileIds)
        if (!files.get(fileId))
            unread.push_back(fileId);
    m_Serializator.loadFiles(unread);

    Entity formOnly;
    formOnly.defid = item.defid;
    m_Serializator.getCategories().updateStatistics(formOnly, item.cats_mask);
    m_Serializator.getImages().deleteImages(pictureIds);
    for (int fileId : fileIds)
        if (const zrdb::ZRSQLObject* file = files.get(fileId))
            files.erase(file);
    items.erase(&item);
}

Entity Data::getUserItem(int id)
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    return *m_Serializator.getUserDataSet().findById(id);
}

int Data::nextId()
{
    Properties properties = *m_Serializator.getProperties();
    const int id = static_cast<int>(++properties.max_id);
    m_Serializator.setProperties(std::move(properties));
    return id;
}

// The collection keeps its items ordered by their next due alarm: the timer asks once a second, and a walk
// of every item would stall the window for longer the bigger the database.
std::vector<Entity> Data::getDueAlarmItems(const SYSTEMTIME& now)
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    const std::vector<const UserEntity*> found = m_Serializator.getUserDataSet().getItemsWithDueAlarm(now);
    std::vector<Entity> due;
    // An entity moves by copying: growing the vector would copy every item found so far again.
    due.reserve(found.size());
    for (const UserEntity* item : found)
        due.push_back(*item);
    return due;
}

Entity Data::getHighestValues(int defid)
{
    const DatabaseScope scope(m_Connection);
    Entity result = getEntityDef(defid);
    ZRMutexLocker lock(getMutex());
    lock.lock();
    UserDataSet& items = m_Serializator.getUserDataSet();
    if (items.countByDefinition(defid) == 0)
        return result;
    bool first = true;
    for (const zrdb::ZRSQLObject* object = items.initIterator() ? items.getNextObject() : nullptr; object;
         object = items.getNextObject()) {
        const auto& item = static_cast<const UserEntity&>(*object);
        if (item.defid != defid)
            continue;
        if (first)
            result = item;
        else
            result.keepMaxIntegerValues(item);
        first = false;
    }
    return result;
}

} // namespace dataengine
