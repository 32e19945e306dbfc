/*
 * Keeps table objects in memory by id and tracks which of them a save has to write. Objects handed
 * to set are copied and, depending on their state, filed as live, merged into a live object or
 * used to move one to the pending removals. A filed object reports changes through its owner
 * pointer into changedIds, which spares a save the walk over the whole map. A save calls
 * getObjectsToUpdate, writes the listing, commits, then calls markSaved. The id counters have to
 * be supplied through initialize before anything is filed.
 */
#include "zrdb/ZRSQLObjectDataSet.h"

#include "common/UTF8Conversion.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet_Listener.h"

#include <cstring>

namespace zrdb {

using zrplatform::formatString;

namespace {

const wchar_t* const kObjectNotFound = L"Cannot update object with id %d, object not found.";
const wchar_t* const kNoCounters = L"Collection of %s has no max ID dataset initialized.";
const wchar_t* const kNotDeletable = L"Deleting object failed (this is not an SQL object.";

std::wstring classNameOf(const ZRRuntimeClass& record)
{
    return zrcommon::fromUTF8(record.className ? record.className : "");
}

} // namespace

ZRSQLObjectDataSet::ZRSQLObjectDataSet(const ZRRuntimeClass* record) : cursor(objects.end())
{
    if (!record)
        throw ZRDBException(L"Cannot create object dataset - the type of object is unknown.");
    objectClass = *record;
}

ZRSQLObjectDataSet::~ZRSQLObjectDataSet() = default;

void ZRSQLObjectDataSet::initialize(ZRMaxIDDataSet* source)
{
    maxIDs = source;
}

ZRSQLObject* ZRSQLObjectDataSet::createObject() const
{
    return objectClass.createObject ? objectClass.createObject() : nullptr;
}

std::unique_ptr<ZRSQLObject> ZRSQLObjectDataSet::createCopy() const
{
    return std::unique_ptr<ZRSQLObject>(createObject());
}

// A temporary object supplies the text, because column bindings belong to objects; false for both
// store and count selects the loading query. Without a factory the answer is 0 and out is left
// alone.
int ZRSQLObjectDataSet::getReadQuery(std::wstring& out) const
{
    const std::unique_ptr<ZRSQLObject> sample = createCopy();
    if (!sample)
        return 0;
    return sample->getUpdateQuery(out, false, false);
}

// Picks the state to file under. A NEW copy with id 7 becomes UPDATE if object 7 is filed as OK,
// but stays NEW if object 7 itself still waits for its insert. A null object passes as NEW and is
// refused by the overload called last.
int ZRSQLObjectDataSet::set(const ZRSQLObject* object)
{
    int s = object ? object->getState() : ZRSQLObject::STATE_NEW;
    if (object && s == ZRSQLObject::STATE_NEW && object->getSQLID() != 0) {
        // A stale new copy of an object that is stored already updates it; a primary key is never inserted twice.
        const auto stored = objects.find(object->getSQLID());
        if (stored != objects.end() && stored->second->getState() != ZRSQLObject::STATE_NEW)
            s = ZRSQLObject::STATE_UPDATE;
    }
    if (s < ZRSQLObject::STATE_NEW || s > ZRSQLObject::STATE_UPDATE)
        throw ZRDBException(formatString(L"Trying to set object with unknown state (%d).", s));
    if (s == ZRSQLObject::STATE_OK)
        s = ZRSQLObject::STATE_UPDATE;
    return set(object, static_cast<ZRSQLObject::StateEnum>(s));
}

int ZRSQLObjectDataSet::set(const ZRSQLObject* object, ZRSQLObject::StateEnum s)
{
    if (!object)
        throw ZRDBException(L"Trying to add non existing object to collection.");
    if (!maxIDs)
        throw ZRDBException(formatString(kNoCounters, classNameOf(objectClass).c_str()));
    const ZRRuntimeClass* record = object->getRuntimeClass();
    if (!record)
        throw ZRDBException(L"The type object is unknown.");
    if (!objectClass.className || std::strcmp(record->className, objectClass.className) != 0)
        throw ZRDBException(L"Trying to add an object of wrong type.");

    int result = 0;
    switch (s) {
    case ZRSQLObject::STATE_NEW:
        result = fileNew(object);
        break;
    // Returns past notifyChanged, so loading many rows does not call the listeners once per row.
    case ZRSQLObject::STATE_OK_LOADED:
        return fileLoaded(object);
    case ZRSQLObject::STATE_OK:
        throw ZRDBException(formatString(L"Trying to add object (sqlid = %d) with state OK.", object->getSQLID()));
    case ZRSQLObject::STATE_DELETE:
        fileRemoval(object);
        break;
    case ZRSQLObject::STATE_UPDATE: {
        ZRSQLObject& stored = liveObject(object->getSQLID());
        stored.initialize(object);
        stored.setState(ZRSQLObject::STATE_UPDATE);
        result = stored.getSQLID();
        break;
    }
    default:
        break;
    }
    notifyChanged();
    return result;
}

ZRSQLObject& ZRSQLObjectDataSet::liveObject(int id)
{
    const auto stored = objects.find(id);
    if (stored == objects.end())
        throw ZRDBException(formatString(kObjectNotFound, id));
    return *stored->second;
}

// Without an id the object is filed as a new one under the next number. With an id it refreshes
// the live object of that id, or throws if there is none, and the copy is dropped.
int ZRSQLObjectDataSet::fileNew(const ZRSQLObject* object)
{
    std::unique_ptr<ZRSQLObject> copy = createCopy();
    if (!copy)
        return 0;
    copy->initialize(object);
    if (object->getSQLID() != 0) {
        ZRSQLObject& stored = liveObject(object->getSQLID());
        stored.initialize(copy.get());
        return stored.getSQLID();
    }
    const int id = static_cast<int>(maxIDs->getNextID(classNameOf(*copy->getRuntimeClass())));
    setSQLID(copy.get(), id);
    file(std::move(copy));
    return id;
}

int ZRSQLObjectDataSet::fileLoaded(const ZRSQLObject* object)
{
    return setLoaded(prepareLoaded(*object));
}

std::unique_ptr<ZRSQLObject> ZRSQLObjectDataSet::prepareLoaded(const ZRSQLObject& row) const
{
    std::unique_ptr<ZRSQLObject> copy = createCopy();
    if (!copy || !copy->initialize(&row))
        throw ZRDBException(L"At least one object failed to initialize.");
    return copy;
}

int ZRSQLObjectDataSet::setLoaded(std::unique_ptr<ZRSQLObject> copy)
{
    if (!maxIDs)
        throw ZRDBException(formatString(kNoCounters, classNameOf(objectClass).c_str()));
    // The copy has no owner yet, so this state change is not reported; file enters the id in
    // changedIds if the row has to be written again.
    copy->setState(copy->needsSavingAfterLoad() ? ZRSQLObject::STATE_UPDATE : ZRSQLObject::STATE_OK);
    const int id = copy->getSQLID();
    // The row as stored replaces whatever was pending for it.
    deletedObjects.erase(id);
    file(std::move(copy));
    return id;
}

ZRSQLObject& ZRSQLObjectDataSet::file(std::unique_ptr<ZRSQLObject> object)
{
    ZRSQLObject& filed = *object;
    filed.owner = this;
    const int id = filed.getSQLID();
    // An object already under this id is destroyed here and pointers to it go stale, but the map
    // node stays, so a cursor standing on it remains valid.
    objects[id] = std::move(object);
    if (filed.getState() != ZRSQLObject::STATE_OK)
        changedIds.insert(id);
    countChange();
    return filed;
}

void ZRSQLObjectDataSet::fileRemoval(const ZRSQLObject* object)
{
    const int id = object->getSQLID();
    liveObject(id);
    if (deletedObjects.count(id))
        throw ZRDBException(L"Trying to delete the same object twice!");
    // Extraction invalidates an iterator to the extracted element. With ids 3, 5 and 8 and the
    // cursor on 5, removing 5 first moves the cursor to 8.
    if (cursor != objects.end() && cursor->first == id)
        ++cursor;
    // The object itself moves: a save running meanwhile may hold it in its list of objects to write.
    auto node = objects.extract(id);
    changedIds.erase(id);
    // The owner is cleared before the state changes; otherwise that change would be reported here
    // and put the id back into changedIds.
    node.mapped()->owner = nullptr; // a pending removal is listed with every save until it is written
    node.mapped()->setState(ZRSQLObject::STATE_DELETE);
    deletedObjects.insert(std::move(node));
    countChange();
}

void ZRSQLObjectDataSet::notifyChanged()
{
    notifyListeners([](ZRSQLObjectDataSet_Listener& listener) { listener.onDataSetChanged(); });
}

const ZRSQLObject* ZRSQLObjectDataSet::get(const int& id) const
{
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second.get();
}

// The position stays on the object found, so the same id can be asked for again, while a lower id
// gives null even if it is filed. With ids 1 to 100 and the position on 1, get(50) walks eight
// steps to 9, then jumps to 50.
const ZRSQLObject* ZRSQLObjectDataSet::RisingLookup::get(int id)
{
    // Past a few steps the gap is wide: a search from the root is cheaper.
    constexpr int kWalkedSteps = 8;
    for (int step = 0; m_Next != m_Objects.end() && m_Next->first < id; ++step) {
        if (step == kWalkedSteps) {
            m_Next = m_Objects.lower_bound(id);
            break;
        }
        ++m_Next;
    }
    return m_Next != m_Objects.end() && m_Next->first == id ? m_Next->second.get() : nullptr;
}

// Because afterId is excluded, a caller resumes with the last id it saw: with 3, 5 and 8 live,
// afterId 3 and count 2 visit 5 and 8. The visitor must not remove the object it is given, since
// the loop still advances from it.
int ZRSQLObjectDataSet::visitAfter(int afterId, int count, const std::function<void(const ZRSQLObject&)>& visit) const
{
    int visited = 0;
    for (auto next = objects.upper_bound(afterId); next != objects.end() && visited < count; ++next)
        if (!next->second->isDeleted()) {
            visit(*next->second);
            ++visited;
        }
    return visited;
}

bool ZRSQLObjectDataSet::get(const int& id, ZRSQLObject* out) const
{
    const ZRSQLObject* stored = get(id);
    if (!stored)
        return false;
    out->initialize(stored);
    return true;
}

void ZRSQLObjectDataSet::erase(const ZRSQLObject* object)
{
    if (!object || object->getSQLID() == 0)
        throw ZRDBException(L"Trying to remove item that has no ID!");
    const ZRSQLObject* stored = get(object->getSQLID());
    if (!stored)
        return;
    // The removal is filed from the stored object itself, whatever the caller's copy holds.
    std::unique_ptr<ZRSQLObject> marker = createCopy();
    if (!marker)
        throw ZRDBException(kNotDeletable);
    marker->initialize(stored);
    marker->setDeleted();
    set(marker.get());
}

int ZRSQLObjectDataSet::countItemsToSave() const
{
    int count = static_cast<int>(deletedObjects.size());
    for (int id : changedIds) {
        const auto found = objects.find(id);
        if (found != objects.end() && found->second->needsUpdate())
            ++count;
    }
    return count;
}

// Appends to the list without emptying it, while the snapshot for markSaved starts afresh and
// alone gives the returned count. The list's places match the indexes of listedObject if it came
// in empty.
int ZRSQLObjectDataSet::getObjectsToUpdate(std::list<ZRSQLObject*>& list)
{
    listedForSave.clear();
    const auto listForSave = [&](int id, ZRSQLObject* object) {
        list.push_back(object);
        listedForSave.push_back({id, object, object->getRevision(), object->getState()});
    };
    // Live objects in id order, then the removals in id order; ids of objects saved or gone are forgotten.
    for (auto id = changedIds.begin(); id != changedIds.end();) {
        const auto found = objects.find(*id);
        if (found == objects.end() || found->second->getState() == ZRSQLObject::STATE_OK) {
            id = changedIds.erase(id);
            continue;
        }
        listForSave(found->first, found->second.get());
        ++id;
    }
    for (auto& [id, removed] : deletedObjects)
        if (removed->getState() != ZRSQLObject::STATE_OK)
            listForSave(id, removed.get());
    return static_cast<int>(listedForSave.size());
}

// The address has to match as well as the id: once a reload has replaced object 7, the answer for
// the old listing is null. An index past the listing throws.
ZRSQLObject* ZRSQLObjectDataSet::listedObject(size_t index)
{
    // A removal moves the object itself, so a listed object is looked for among both.
    const Listed& listed = listedForSave.at(index);
    for (ObjectMap* map : {&objects, &deletedObjects}) {
        const auto found = map->find(listed.id);
        if (found != map->end() && found->second.get() == listed.object)
            return found->second.get();
    }
    return nullptr;
}

// An object listed at revision 10 and still at 10 becomes OK; one edited to 11 meanwhile stays
// pending. One removed during the save has moved to deletedObjects with a new revision, so its
// deletion is left for the next save.
void ZRSQLObjectDataSet::markSaved()
{
    // The engine lets the user edit while a save runs: only what the save wrote, unchanged since, is saved.
    const auto written = [](const ObjectMap& map, const Listed& listed) {
        const auto found = map.find(listed.id);
        return found != map.end() && found->second.get() == listed.object ? found->second.get() : nullptr;
    };
    for (const Listed& listed : listedForSave) {
        if (ZRSQLObject* removed = written(deletedObjects, listed)) {
            if (removed->getRevision() == listed.revision)
                deletedObjects.erase(listed.id);
        } else if (ZRSQLObject* object = written(objects, listed)) {
            if (object->getRevision() == listed.revision) {
                object->setState(ZRSQLObject::STATE_OK);
                // Has to follow setState, whose report to this collection would enter the id
                // again.
                changedIds.erase(listed.id);
            } else if (listed.state == ZRSQLObject::STATE_NEW && object->isNew())
                object->setState(ZRSQLObject::STATE_UPDATE); // its row exists now: the next save updates it
        }
    }
    listedForSave.clear();
}

bool ZRSQLObjectDataSet::initIterator()
{
    cursor = objects.begin();
    return cursor != objects.end();
}

// The cursor moves on before the object is handed out, so removing that object does not disturb
// the walk.
const ZRSQLObject* ZRSQLObjectDataSet::getNextObject()
{
    while (cursor != objects.end()) {
        const ZRSQLObject* object = cursor->second.get();
        ++cursor;
        if (!object->isDeleted())
            return object;
    }
    return nullptr;
}

// Pointers from get or from a listing go stale here. With the listing emptied, a later markSaved
// does nothing. Listeners are not told, but the change count moves.
void ZRSQLObjectDataSet::clear()
{
    listedForSave.clear();
    objects.clear();
    deletedObjects.clear();
    changedIds.clear();
    cursor = objects.end();
    countChange();
}

// The map is ordered by id, so its last key is the highest. Pending removals do not count: with 3
// live and 9 awaiting deletion the answer is 3.
int ZRSQLObjectDataSet::getMaxIDUsed() const
{
    return objects.empty() ? 0 : objects.rbegin()->first;
}

void ZRSQLObjectDataSet::forceFullUpdate()
{
    for (auto& entry : objects)
        entry.second->setUpdated();
}

} // namespace zrdb
