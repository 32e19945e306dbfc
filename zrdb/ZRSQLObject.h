#pragma once
#include "common/ZRByteBuffer.h"
#include "zrdb/ZRRuntimeClass.h"
#include "zrdb/ZRSQLParam.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zrdb {

class ZRSQLObjectDataSet;

// The base of every object that lives in one table row: its row id, a state that says whether and how the
// row must be written, and the column bindings from which the row's SQL text is made.
class ZRSQLObject {
public:
    enum StateEnum : int32_t { STATE_NEW = 1, STATE_OK_LOADED = 2, STATE_OK = 3, STATE_DELETE = 4, STATE_UPDATE = 5 };

    ZRSQLObject();
    // A copy carries state and id only; it has no bindings and cannot be loaded or stored.
    ZRSQLObject(const ZRSQLObject& other);
    ZRSQLObject& operator=(const ZRSQLObject& other);
    virtual ~ZRSQLObject() = default;

    // Null for a class without a record (such an object is refused by the collections).
    virtual const ZRRuntimeClass* getRuntimeClass() const { return nullptr; }

    const int& getSQLID() const { return sql_id; }
    StateEnum getState() const { return state; }

    void setNew();
    void setDeleted();
    void setUpdated();
    // Changes with every change of the object's state or content through this base class; never repeats
    // within the process, so a save can tell whether an object changed after it was collected.
    uint64_t getRevision() const { return revision; }
    bool isNew() const { return state == STATE_NEW; }
    bool isDeleted() const { return state == STATE_DELETE; }
    bool isLoaded() const { return state == STATE_OK_LOADED; }
    bool needsUpdate() const { return state != STATE_OK && state != STATE_OK_LOADED; }

    virtual bool initialize(const ZRSQLObject* other);
    // True when reading the row filled in something the row lacks, so it must be written again.
    virtual bool needsSavingAfterLoad() const { return false; }

    void addParam(const ZRSQLParam& param);
    bool removeParam(const std::wstring& name);
    const ZRSQLParam& getParamToBind(int index) const;

    void updateFromInt(const std::wstring& column, int value);
    void updateFromBLOB(const std::wstring& column, zrcommon::ZRByteBuffer bytes);
    void updateFromString(const std::wstring& column, const std::wstring& value);

    // The text that stores (insert, update, delete by state), counts or loads the row; answers the
    // number of "?" placeholders, whose bindings getParamToBind then gives from 1.
    virtual int getUpdateQuery(std::wstring& out, bool store, bool count);

    static std::wstring stateToString(int state);

    static const wchar_t* const m_sSQLID_FieldName;

protected:
    void setState(StateEnum newState);
    void setSQLID(const int& id);

    // Rebuilds the members derived from loaded columns; false when the row's content is unusable.
    virtual bool initialize() = 0;
    virtual std::wstring getTableName() const = 0;

private:
    friend class ZRSQLObjectDataSet;
    friend class ZR_SQLT3_Connection;

    ZRSQLParam& findParam(const std::wstring& column);
    // Column list (and value list or "column=value" pairs) in column-name order; fills bindings.
    void walkParams(std::wstring& columns, std::wstring& values, bool asPairs);

    void touch();

    // The collection that files this object, told of each change so that a save visits only what changed;
    // null for every copy.
    ZRSQLObjectDataSet* owner = nullptr;
    StateEnum state = STATE_NEW;
    int sql_id = 0;
    uint64_t revision = 0;
    std::vector<ZRSQLParam> params;   // kept in column-name order
    std::vector<ZRSQLParam> bindings; // placeholder i is bindings[i - 1]
};

} // namespace zrdb
