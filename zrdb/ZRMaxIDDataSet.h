#pragma once
#include "zrdb/ZRMaxID.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <string>

namespace zrdb {

// The id counters of one database, one per class name; every collection takes its new ids from here.
class ZRMaxIDDataSet : public ZRSQLObjectDataSet {
public:
    // The counters live in the named table; the program keeps them in "t5".
    explicit ZRMaxIDDataSet(std::wstring table = L"max_ids");
    ~ZRMaxIDDataSet() override = default;

    // Refuses a second counter for a name, except for rows being loaded.
    int set(const ZRSQLObject* object) override;
    int setLoaded(std::unique_ptr<ZRSQLObject> copy) override;
    // A counter stored in this collection's table.
    ZRSQLObject* createObject() const override;

    // The next id for objects of that class; the class's counter is made on first use.
    unsigned int getNextID(const std::wstring& name);
    // The id that the next getNextID for the name hands out. The counters' own rows are numbered
    // apart from the counters, so for their class name the answer is the next counter row id.
    unsigned int getCurrentMaxID(const std::wstring& name) const;

protected:
    ZRMaxID* findMaxObject(const std::wstring& name) const;

private:
    int highestRowID = 0;
    std::wstring tableName;
};

} // namespace zrdb
