/*
 * Keeps a record's columns sorted by name, each tied to a field of the object, and forms the SQL
 * that fits its state. getUpdateQuery() walks the columns and collects the values to be bound,
 * which getParamToBind() then hands out; the updateFrom methods carry values read from a row back
 * to the fields. State changes go through touch(), which gives the object a new revision and tells
 * its owner.
 */
#include "zrdb/ZRSQLObject.h"

#include "platform/Format.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace zrdb {

using zrplatform::formatString;

const wchar_t* const ZRSQLObject::m_sSQLID_FieldName = L"sql_id";

ZRSQLObject::ZRSQLObject()
{
    addParam(ZRSQLParam(m_sSQLID_FieldName, &sql_id));
}

ZRSQLObject::ZRSQLObject(const ZRSQLObject& other) : state(other.state), sql_id(other.sql_id) {}

// The params are not assigned, since they point at the fields of the object they were added to;
// the owner stays as well.
ZRSQLObject& ZRSQLObject::operator=(const ZRSQLObject& other)
{
    state = other.state;
    sql_id = other.sql_id;
    touch();
    return *this;
}

void ZRSQLObject::touch()
{
    // One counter serves all objects in the process, so no two changes share a revision, even when
    // made on different threads.
    static std::atomic<uint64_t> lastRevision{0};
    revision = ++lastRevision;
    if (owner)
        owner->recordChange(sql_id);
}

void ZRSQLObject::setState(StateEnum newState)
{
    state = newState;
    touch();
}

void ZRSQLObject::setNew()
{
    state = STATE_NEW;
    // Zero stands for no id yet, which lets setSQLID() give a new one.
    sql_id = 0;
    touch();
}

void ZRSQLObject::setDeleted()
{
    state = STATE_DELETE;
    touch();
}

// A counter that hands out another id while already pending changes too: the revision moves either way.
void ZRSQLObject::setUpdated()
{
    // A new object stays new, so that it is still inserted and not updated in a row that does not
    // exist; a deleted one stays deleted.
    if (state == STATE_OK || state == STATE_OK_LOADED)
        state = STATE_UPDATE;
    touch();
}

void ZRSQLObject::setSQLID(const int& id)
{
    // The id picks the row in UPDATE and DELETE, so replacing it would aim them at another row.
    if (sql_id != 0)
        throw ZRDBException(L"Assigning ID to an object that already has an ID.");
    sql_id = id;
}

bool ZRSQLObject::initialize(const ZRSQLObject* other)
{
    state = other->state;
    sql_id = other->sql_id;
    touch();
    return true;
}

void ZRSQLObject::addParam(const ZRSQLParam& param)
{
    const std::wstring& name = param.getColumnName();
    if (name.empty())
        throw ZRDBException(L"Cannot add param to the collection - column name is empty.");
    // Finds the first name not less than the new one: either the duplicate or the place that keeps
    // the list sorted. "data" added after "sql_id" goes in front of it.
    const auto at = std::lower_bound(params.begin(), params.end(), name,
                                     [](const ZRSQLParam& p, const std::wstring& n) { return p.getColumnName() < n; });
    if (at != params.end() && at->getColumnName() == name)
        throw ZRDBException(L"Cannot add param to the colection - the param with the same column name is already there.");
    params.insert(at, param);
}

bool ZRSQLObject::removeParam(const std::wstring& name)
{
    if (name.empty())
        throw ZRDBException(L"Trying to remove a param with empty name.");
    const auto at = std::find_if(params.begin(), params.end(), [&](const ZRSQLParam& p) { return p.getColumnName() == name; });
    if (at == params.end())
        return false;
    params.erase(at);
    return true;
}

const ZRSQLParam& ZRSQLObject::getParamToBind(int index) const
{
    // Indexes start at 1, as SQLite's do: index 1 gives the first binding, while 0 or one past the
    // last gives the shared invalid param.
    if (index < 1 || index > static_cast<int>(bindings.size()))
        return ZRSQLParam::invalid();
    return bindings[static_cast<size_t>(index - 1)];
}

ZRSQLParam& ZRSQLObject::findParam(const std::wstring& column)
{
    for (ZRSQLParam& p : params)
        if (p.getColumnName() == column)
            return p;
    // Throwing keeps a column that has no param from being dropped unnoticed.
    throw ZRDBException(formatString(L"Fatal error. Param %s not found in the object.", column.c_str()));
}

void ZRSQLObject::updateFromInt(const std::wstring& column, int value)
{
    findParam(column).updateFromInt(value);
}

void ZRSQLObject::updateFromBLOB(const std::wstring& column, zrcommon::ZRByteBuffer bytes)
{
    findParam(column).updateFromBLOB(std::move(bytes));
}

void ZRSQLObject::updateFromString(const std::wstring& column, const std::wstring& value)
{
    findParam(column).updateFromString(value);
}

void ZRSQLObject::walkParams(std::wstring& columns, std::wstring& values, bool asPairs)
{
    std::wstring value;
    for (const ZRSQLParam& p : params) {
        // Values to be bound are collected in the order in which they enter the text, so a
        // binding's index matches its position there.
        if (p.getSQLFormattedValue(value))
            bindings.push_back(p);
        if (!columns.empty())
            columns += L',';
        // For an UPDATE, names and values go together into columns, as in "a=1,b=2", and values
        // stays empty.
        if (asPairs) {
            columns += p.getColumnName() + L'=' + value;
            continue;
        }
        columns += p.getColumnName();
        if (!values.empty())
            values += L',';
        values += value;
    }
}

int ZRSQLObject::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    out.clear();
    // Bindings belong to the latest query only, so they must be read before the next call.
    bindings.clear();
    const std::wstring table = getTableName();
    std::wstring columns, values;
    if (store) {
        switch (state) {
        case STATE_NEW:
            // sql_id is a param too, so the object's own id is written with the row and has to be
            // set by now.
            walkParams(columns, values, false);
            out = formatString(L"INSERT INTO %s(%s) VALUES(%s);", table.c_str(), columns.c_str(), values.c_str());
            break;
        case STATE_UPDATE:
            walkParams(columns, values, true);
            out = formatString(L"UPDATE %s SET %s WHERE sql_id=%d", table.c_str(), columns.c_str(), sql_id);
            break;
        case STATE_DELETE:
            out = formatString(L"DELETE FROM %s WHERE sql_id=%d", table.c_str(), sql_id);
            break;
        case STATE_OK:
            throw ZRDBException(L"Asking for a query object that does not need storing.");
        // STATE_OK_LOADED ends here without an exception, giving an empty text and no bindings.
        default:
            break;
        }
    } else if (count) {
        out = formatString(L"Select count(*) FROM %s", table.c_str());
    } else {
        walkParams(columns, values, false);
        out = formatString(L"Select %s FROM %s", columns.c_str(), table.c_str());
    }
    return static_cast<int>(bindings.size());
}

std::wstring ZRSQLObject::stateToString(int state)
{
    switch (state) {
    case STATE_NEW: return L"STATE_NEW";
    case STATE_OK_LOADED: return L"STATE_OK_LOADED";
    case STATE_OK: return L"STATE_OK";
    case STATE_DELETE: return L"STATE_DELETE";
    case STATE_UPDATE: return L"STATE_UPDATE";
    default: return L"Unknown state";
    }
}

} // namespace zrdb
