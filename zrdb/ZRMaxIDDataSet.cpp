#include "zrdb/ZRMaxIDDataSet.h"

#include "common/UTF8Conversion.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"

#include <algorithm>

namespace zrdb {

namespace {

// The counters' own class name: their rows take ids apart from the counters.
bool isCounterClass(const std::wstring& name)
{
    static const std::wstring counterClass = zrcommon::fromUTF8(ZRMaxID::runtimeClass()->className);
    return name == counterClass;
}

} // namespace

ZRMaxIDDataSet::ZRMaxIDDataSet(std::wstring table)
    : ZRSQLObjectDataSet(ZRMaxID::runtimeClass()), tableName(std::move(table))
{
    // Counters take their ids from their own collection.
    ZRSQLObjectDataSet::initialize(this);
}

int ZRMaxIDDataSet::set(const ZRSQLObject* object)
{
    const auto* counter = dynamic_cast<const ZRMaxID*>(object);
    if (counter && !counter->isLoaded() && findMaxObject(counter->getObjectName()))
        throw ZRDBException(zrplatform::formatString(L"Object named '%s' already exists in the max id collection.",
                                                     counter->getObjectName().c_str()));
    const int id = ZRSQLObjectDataSet::set(object);
    highestRowID = std::max(highestRowID, id);
    return id;
}

int ZRMaxIDDataSet::setLoaded(std::unique_ptr<ZRSQLObject> copy)
{
    const int id = ZRSQLObjectDataSet::setLoaded(std::move(copy));
    highestRowID = std::max(highestRowID, id);
    return id;
}

ZRSQLObject* ZRMaxIDDataSet::createObject() const
{
    auto* counter = new ZRMaxID();
    counter->setTableName(tableName);
    return counter;
}

ZRMaxID* ZRMaxIDDataSet::findMaxObject(const std::wstring& name) const
{
    for (const auto& entry : objects) {
        auto* counter = static_cast<ZRMaxID*>(entry.second.get());
        if (counter->getObjectName() == name)
            return counter;
    }
    return nullptr;
}

unsigned int ZRMaxIDDataSet::getNextID(const std::wstring& name)
{
    // A counter handed over as new takes the next counter row, like one made below; a counter of
    // counters would hand out row ids that are already taken.
    if (isCounterClass(name))
        return static_cast<unsigned int>(++highestRowID);
    ZRMaxID* counter = findMaxObject(name);
    if (!counter) {
        auto created = std::make_unique<ZRMaxID>(name);
        created->setTableName(tableName);
        setSQLID(created.get(), ++highestRowID);
        counter = created.get();
        file(std::move(created));
    }
    return counter->getNextID();
}

unsigned int ZRMaxIDDataSet::getCurrentMaxID(const std::wstring& name) const
{
    if (const ZRMaxID* counter = findMaxObject(name))
        return counter->getCurrentMaxID();
    if (isCounterClass(name))
        return static_cast<unsigned int>(std::max(highestRowID, getMaxIDUsed()) + 1);
    return 1;
}

} // namespace zrdb
