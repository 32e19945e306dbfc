#pragma once
#include "common/ZRGenericNotifier.h"
#include "zrdb/ZRRuntimeClass.h"
#include "zrdb/ZRSQLObjectDataSet_Listener.h"
#include "zrdb/ZRSQLObject.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zrdb {

class ZRMaxIDDataSet;

// The in-memory image of one table: copies of the objects of one class by sql_id, and the objects removed
// since the last save. Callers' objects are never taken; the collection files its own copies.
class ZRSQLObjectDataSet : public zrcommon::ZRGenericNotifier<ZRSQLObjectDataSet_Listener> {
protected:
    using ObjectMap = std::map<int, std::unique_ptr<ZRSQLObject>>;

public:
    explicit ZRSQLObjectDataSet(const ZRRuntimeClass* objectClass);
    ZRSQLObjectDataSet(const ZRSQLObjectDataSet&) = delete;
    ZRSQLObjectDataSet& operator=(const ZRSQLObjectDataSet&) = delete;
    virtual ~ZRSQLObjectDataSet();

    virtual void initialize(ZRMaxIDDataSet* maxIDs);

    // A new empty object of the collection's class, as the collection files it.
    virtual ZRSQLObject* createObject() const;
    ZRRuntimeClass getRuntimeClass() const { return objectClass; }
    int getReadQuery(std::wstring& out) const;

    // Files a copy by the object's state; answers the id of the copy (0 for a removal).
    virtual int set(const ZRSQLObject* object);
    // The copy a loaded row is filed as, its members rebuilt from the row (ZRDBException when the row is
    // unusable). Reads nothing of the collection but its class, so rows are prepared on several threads.
    std::unique_ptr<ZRSQLObject> prepareLoaded(const ZRSQLObject& row) const;
    // Files a copy made by prepareLoaded, as set files a loaded row.
    virtual int setLoaded(std::unique_ptr<ZRSQLObject> copy);
    virtual const ZRSQLObject* get(const int& id) const;
    virtual bool get(const int& id, ZRSQLObject* out) const;
    // Looks objects up as get does, by ids that rise from one lookup to the next: each walks on from the one
    // before, a step or two where get searches the whole tree. Use one only while the collection is unchanged
    // (under its owner's lock).
    class RisingLookup {
    public:
        explicit RisingLookup(const ZRSQLObjectDataSet& set) : m_Objects(set.objects), m_Next(set.objects.begin()) {}
        const ZRSQLObject* get(int id);

    private:
        const ObjectMap& m_Objects;
        ObjectMap::const_iterator m_Next;
    };
    // Calls visit for up to `count` live objects with ids above afterId, in ascending id; answers how many.
    // Unlike the iterator it keeps no position, so a walk resumed by id survives changes in between.
    int visitAfter(int afterId, int count, const std::function<void(const ZRSQLObject&)>& visit) const;
    void erase(const ZRSQLObject* object);

    int size() const { return static_cast<int>(objects.size()); }
    // Moves with every object filed, changed or removed (under the owner's lock): whoever keeps something
    // made of the objects knows whether it still stands.
    uint64_t getChangeCount() const { return changes; }
    int countItemsToSave() const;
    // Also remembers what it listed, as the save that is about to write it.
    int getObjectsToUpdate(std::list<ZRSQLObject*>& list);
    // The object at that place of the last listing, for a save that lets the collection change while it takes
    // its writes: null when the collection no longer files that object under its id (it was replaced, or is gone),
    // which leaves whatever stands there now pending for the next save.
    ZRSQLObject* listedObject(size_t index);
    size_t countListed() const { return listedForSave.size(); }
    // After the transaction that wrote the last getObjectsToUpdate's objects has committed: those written
    // objects that have not changed since they were listed count as saved, and the removals written are
    // forgotten. Whatever changed or arrived meanwhile stays pending for the next save.
    void markSaved();

    bool initIterator();
    const ZRSQLObject* getNextObject();

    // Drops every live object and every pending removal (a reload starts from the file alone).
    virtual void clear();
    int getMaxIDUsed() const;
    void forceFullUpdate();

protected:
    virtual int set(const ZRSQLObject* object, ZRSQLObject::StateEnum state);
    void setSQLID(ZRSQLObject* object, const int& id) { object->setSQLID(id); }
    void notifyChanged();
    // Moves the change count; a subclass calls it when it changes live objects in place, past their own marks.
    void countChange() { ++changes; }
    // Files an object that has its id as a live object of this collection.
    ZRSQLObject& file(std::unique_ptr<ZRSQLObject> object);

    ObjectMap objects;
    ObjectMap deletedObjects;
    // Every live object that is not saved as it stands has its id here (an id may stay a little longer), so
    // counting and listing what a save writes never walks the whole collection.
    std::set<int> changedIds;

private:
    friend class ZRSQLObject;

    // A filed object with that id changed: it may have to be written.
    void recordChange(int id)
    {
        changedIds.insert(id);
        countChange();
    }
    std::unique_ptr<ZRSQLObject> createCopy() const;
    ZRSQLObject& liveObject(int id);
    int fileNew(const ZRSQLObject* object);
    int fileLoaded(const ZRSQLObject* object);
    void fileRemoval(const ZRSQLObject* object);

    // One object as getObjectsToUpdate listed it.
    struct Listed {
        int id;
        const ZRSQLObject* object;
        uint64_t revision;
        ZRSQLObject::StateEnum state;
    };

    ZRRuntimeClass objectClass{};
    std::vector<Listed> listedForSave;
    ObjectMap::const_iterator cursor;
    ZRMaxIDDataSet* maxIDs = nullptr;
    uint64_t changes = 0;
};

} // namespace zrdb
