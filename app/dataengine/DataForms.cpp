// Form definitions and the category tree: lookups, edits, and keeping the items in step with them.
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/CategoryChange.h"
#include "dataengine/DataSetChange.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/WindowMessages.h"

namespace dataengine {

namespace {

template <class Visit>
void forEachObject(zrdb::ZRSQLObjectDataSet& set, Visit visit)
{
    if (!set.initIterator())
        return;
    while (const zrdb::ZRSQLObject* object = set.getNextObject())
        visit(*object);
}

} // namespace

// ---- Form definitions ----

Entity Data::getEntityDef(int defid)
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    const Entity* found = m_Serializator.getEntityDefs().findByDefId(defid);
    return found ? *found : Entity::getEmptyEntity();
}

Entity Data::getEntityDefByName(const std::wstring& name)
{
    for (const Entity& definition : getEntityDefs())
        if (zrplatform::equalsNoCase(definition.name, name))
            return definition;
    return Entity::getEmptyEntity();
}

std::vector<Entity> Data::getEntityDefs()
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    std::vector<Entity> definitions;
    m_Serializator.getEntityDefs().visitAfter(0, m_Serializator.getEntityDefs().size(),
                                              [&](const zrdb::ZRSQLObject& object) {
                                                  definitions.push_back(static_cast<const Entity&>(object));
                                              });
    return definitions;
}

void Data::saveEntityDef(Entity& definition)
{
    // Records read and written here belong to this database.
    const DatabaseScope scope(m_Connection);
    const SYSTEMTIME now = zrcommon::getCurrentTime();
    definition.setModificationDate(now);
    EntityDefsDataSet& definitions = m_Serializator.getEntityDefs();
    const bool isNew = definition.defid == -1;
    if (isNew) {
        // A form begun in the designer keeps the creation date it was shown with, not its first save's time.
        if (definition.creationdate.empty())
            definition.setCreationDate(now);
        definition.defid = nextId();
    }
    {
        SetChange change(*this);
        const int sqlId = definitions.set(&definition);
        if (isNew && sqlId != 0)
            definitions.get(sqlId, &definition);
    }
    if (!isNew)
        updateItemsOfForm(definition);
    notify(DATA_EVENT_FORMS, zrplatform::WM_APP_FORM_CHANGED, static_cast<WPARAM>(definition.defid), 0, true);
}

void Data::updateItemsOfForm(const Entity& definition)
{
    const DatabaseScope scope(m_Connection);
    SetChange change(*this);
    UserDataSet& items = m_Serializator.getUserDataSet();
    std::vector<UserEntity> changed;
    forEachObject(items, [&](const zrdb::ZRSQLObject& object) {
        const auto& item = static_cast<const UserEntity&>(object);
        if (item.defid != definition.defid)
            return;
        changed.push_back(item);
        changed.back().updateFromDefinition(definition, false);
    });
    for (const UserEntity& item : changed)
        items.set(&item);
}

void Data::removeEntityDef(int defid)
{
    const DatabaseScope scope(m_Connection);
    EntityDefsDataSet& definitions = m_Serializator.getEntityDefs();
    const auto connectionLock = lockConnection();
    SetChange change(*this);
    const Entity* definition = definitions.findByDefId(defid);
    if (!definition)
        throw zrcommon::ZRException(zrplatform::formatString(L"Data::removeEntityDef: identifier %d not found!", defid));
    std::vector<int> itemIds;
    forEachObject(m_Serializator.getUserDataSet(), [&](const zrdb::ZRSQLObject& object) {
        const auto& item = static_cast<const UserEntity&>(object);
        if (item.defid == defid)
            itemIds.push_back(item.id);
    });
    for (int id : itemIds)
        removeUserItemLocked(id);
    definitions.erase(definition);
}

// ---- Categories ----

void Data::notifyCategoryChange(int kind, const Category& category, const Category& other)
{
    CategoryChange change(kind, category);
    change.setOther(other);
    // Sent, not posted: the change lives on this stack.
    notify(DATA_EVENT_CATEGORIES, zrplatform::WM_APP_CATEGORY_CHANGED, reinterpret_cast<WPARAM>(&change), 0, false);
}

void Data::updateCategory(const Category& category)
{
    Categories& categories = m_Serializator.getCategories();
    if (categories.storeCategory(category))
        notifyCategoryChange(CategoryChange::CHANGED, categories.findByMask(category.getValue()), Category::getEmpty());
}

void Data::addCategory(const std::wstring& name, const Category& parent)
{
    const Category added = m_Serializator.getCategories().addCategory(name, parent, 0);
    if (added.isValid())
        notifyCategoryChange(CategoryChange::ADDED, added, parent);
}

void Data::addRootCategory(const std::wstring& name)
{
    const Category added = m_Serializator.getCategories().addRootCategory(name, 0);
    if (added.isValid())
        notifyCategoryChange(CategoryChange::ADDED, added, Category::getEmpty());
}

void Data::moveCategory(const Category& category, const Category& newParent)
{
    Categories& categories = m_Serializator.getCategories();
    if (categories.changeParent(category, newParent))
        notifyCategoryChange(CategoryChange::MOVED, categories.findByMask(category.getValue()), newParent);
}

void Data::shiftCategory(const Category& category, bool before)
{
    Categories& categories = m_Serializator.getCategories();
    if (categories.swapWithSibling(category, before))
        notifyCategoryChange(CategoryChange::MOVED, categories.findByMask(category.getValue()),
                             categories.findByMask(category.getParent()));
}

void Data::removeCategory(const Category& category)
{
    const DatabaseScope scope(m_Connection);
    Categories& categories = m_Serializator.getCategories();
    const zrcommon::ZRBitMask mask = categories.getSubtreeMask(category);
    {
        SetChange change(*this);
        // Items are filed again, not changed in place, so that the next save writes them. One copy at a time: an
        // item's mask is as long as its highest category's bit, and copies of them all took hundreds of megabytes.
        UserDataSet& items = m_Serializator.getUserDataSet();
        std::vector<const UserEntity*> filed;
        forEachObject(items, [&](const zrdb::ZRSQLObject& object) {
            const auto& item = static_cast<const UserEntity&>(object);
            if (item.cats_mask.intersects(mask))
                filed.push_back(&item);
        });
        // Filing a changed item updates its stored object in place, so the pointers stay valid.
        for (const UserEntity* stored : filed) {
            UserEntity item(*stored);
            item.removeCategories(mask);
            items.set(&item);
        }

        EntityDefsDataSet& definitions = m_Serializator.getEntityDefs();
        std::vector<Entity> changed;
        forEachObject(definitions, [&](const zrdb::ZRSQLObject& object) {
            changed.push_back(static_cast<const Entity&>(object));
            Entity& definition = changed.back();
            definition.default_cats_mask = definition.default_cats_mask.difference(mask, false);
        });
        for (const Entity& definition : changed)
            definitions.set(&definition);
    }
    categories.removeWithDescendants(category);
    notifyCategoryChange(CategoryChange::REMOVED, category, Category::getEmpty());
}

void Data::rebuildCategoryStatistics(std::list<Category>& categories, std::wstring* log)
{
    const DatabaseScope scope(m_Connection);
    // What the count reads of each item, taken under the lock: copies of the whole items held every value again.
    struct Counted {
        int defid;
        std::vector<int> categoryBits; // not the mask: a text as long as its highest bit
        std::wstring name;     // with a log only
        std::wstring logEntry; // with a log only
    };
    std::vector<Counted> items;
    {
        ZRMutexLocker lock(getMutex());
        lock.lock();
        forEachObject(m_Serializator.getUserDataSet(), [&](const zrdb::ZRSQLObject& object) {
            const auto& item = static_cast<const UserEntity&>(object);
            items.push_back({item.defid, item.cats_mask.members(), {}, {}});
            if (log) {
                items.back().name = item.name;
                items.back().logEntry = zrplatform::formatString(L"User entity: %s [%s (%d)] [Cats %s]\n",
                                                                 item.getDescription().c_str(), item.name.c_str(),
                                                                 item.defid, item.cats_mask.getMask().c_str());
            }
        });
    }
    // The list's categories by the bits they hold, each bit's in list order. Only the item's own bits are
    // visited, each looked up here: trying every position of a mask, each against the whole list, made the
    // recount cubic in the number of categories, minutes for a few thousand.
    std::unordered_map<int, std::vector<Category*>> holders;
    for (Category& category : categories)
        for (int h : category.getValue().members())
            holders[h].push_back(&category);
    // The stored categories whose mask is a bit's own ("1" and zeros), by that bit, the first of each as a search
    // by mask finds it: hashing every mask, each as long as its bit, cost more than the count itself.
    std::unordered_map<int, const Category*> storedByBit;
    forEachObject(m_Serializator.getCategories(), [&](const zrdb::ZRSQLObject& object) {
        const auto& category = static_cast<const Category&>(object);
        const std::wstring& text = category.getValue().getMask();
        if (!text.empty() && text.front() == L'1' && text.find(L'1', 1) == std::wstring::npos)
            storedByBit.emplace(static_cast<int>(text.size() - 1), &category);
    });
    for (const Counted& item : items) {
        if (log)
            *log += item.logEntry;
        for (int h : item.categoryBits) {
            std::vector<Category*>& listed = holders[h];
            for (Category* category : listed) {
                category->changeFormCount(item.defid, true);
                if (log)
                    *log += zrplatform::formatString(L"Updating category %s [%s]. Form %s, Count %d\n",
                                                     category->getName().c_str(),
                                                     category->getValue().getMask().c_str(), item.name.c_str(),
                                                     category->getFormStatistics()[item.defid]);
            }
            if (!listed.empty())
                continue;
            const auto found = storedByBit.find(h);
            if (found == storedByBit.end() || !found->second->isValid())
                continue;
            zrcommon::ZRBitMask bit(std::wstring(L"1"));
            bit.shiftLeft(h);
            Category added(found->second->getName(), std::move(bit), zrcommon::ZRBitMask(), 0);
            if (log)
                *log += zrplatform::formatString(L"Adding new category %s [%s]\n", added.getName().c_str(),
                                                 added.getValue().getMask().c_str());
            added.changeFormCount(item.defid, true);
            categories.push_back(std::move(added));
            listed.push_back(&categories.back());
        }
    }
}

} // namespace dataengine
