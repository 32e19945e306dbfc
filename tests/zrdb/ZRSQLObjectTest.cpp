/*
 * Checks the SQL texts, bound parameters, states and refusals of a row object without opening a
 * database. A small row type with one byte column makes setSQLID and setState callable, so a test
 * can put a row in a given state, ask getUpdateQuery for its text and compare that text and the
 * returned number of placeholders. getParamToBind then gives the values behind the placeholders,
 * counted from 1. Refused calls are compared by their exact message, which a helper takes from the
 * exception.
 */
#include "zrdb/ZRBLOBItem.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRSQLObject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zrdb;

namespace {

// A row with one byte column, as the program's records have.
class PlainRow : public ZRSQLObject {
public:
    PlainRow() { addParam(ZRSQLParam(L"data", &data)); }
    zrcommon::ZRByteBuffer data;
    using ZRSQLObject::setSQLID;
    using ZRSQLObject::setState;

protected:
    bool initialize() override { return true; }
    std::wstring getTableName() const override { return L"t1"; }
};

// Returns the message of the ZRDBException that f throws, after checking that its code is -1.
// Without an exception the returned text matches no expected message, so the comparison in the
// test fails.
std::wstring failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZRDBException& e) {
        EXPECT_EQ(-1, e.getDBErrorCode());
        return e.message;
    }
    return L"(no exception)";
}

} // namespace

TEST(ZRSQLObject, StoreTextFollowsTheState)
{
    struct Case {
        ZRSQLObject::StateEnum state;
        const wchar_t* text;
        int placeholders;
    };
    // The id is written into the text as a literal, so only data counts: the INSERT lists two
    // columns but returns 1.
    const Case cases[] = {
        {ZRSQLObject::STATE_NEW, L"INSERT INTO t1(data,sql_id) VALUES(?,7);", 1},
        {ZRSQLObject::STATE_UPDATE, L"UPDATE t1 SET data=?,sql_id=7 WHERE sql_id=7", 1},
        {ZRSQLObject::STATE_DELETE, L"DELETE FROM t1 WHERE sql_id=7", 0},
        {ZRSQLObject::STATE_OK_LOADED, L"", 0},
    };
    for (const Case& c : cases) {
        PlainRow row;
        row.setSQLID(7);
        row.setState(c.state);
        // Old contents must be replaced, even by an empty text when the state asks for no
        // statement.
        std::wstring text = L"stale";
        EXPECT_EQ(c.placeholders, row.getUpdateQuery(text, true, false)) << c.text;
        EXPECT_EQ(c.text, text);
    }
}

TEST(ZRSQLObject, LoadAndCountTexts)
{
    PlainRow row;
    std::wstring text;
    EXPECT_EQ(1, row.getUpdateQuery(text, false, false));
    EXPECT_EQ(L"Select data,sql_id FROM t1", text);
    EXPECT_EQ(&row.data, &row.getParamToBind(1).getBLOBBuffer());
    // Position 2 is past the only placeholder; the answer is an invalid param, not an exception.
    EXPECT_FALSE(row.getParamToBind(2).isValid());
    EXPECT_EQ(0, row.getUpdateQuery(text, false, true));
    EXPECT_EQ(L"Select count(*) FROM t1", text);
}

TEST(ZRSQLObject, ColumnsInOrdinalOrderAndTextValuesBound)
{
    PlainRow row;
    std::wstring upper = L"it's", lower;
    row.addParam(ZRSQLParam(L"Data", &upper));
    row.addParam(ZRSQLParam(L"a", &lower));
    std::wstring text;
    EXPECT_EQ(3, row.getUpdateQuery(text, true, false));
    // Names sort by character code, capitals first: D (0x44), a (0x61), d (0x64). Names that
    // differ only in case are separate columns.
    EXPECT_EQ(L"INSERT INTO t1(Data,a,data,sql_id) VALUES(?,?,?,0);", text);
    EXPECT_EQ(L"it's", row.getParamToBind(1).getString());
}

TEST(ZRSQLObject, StateRules)
{
    PlainRow row;
    EXPECT_TRUE(row.needsUpdate());
    // A new row has nothing in the table to update, so a change leaves it new; a loaded one moves
    // to STATE_UPDATE.
    row.setUpdated();
    EXPECT_EQ(ZRSQLObject::STATE_NEW, row.getState());
    row.setState(ZRSQLObject::STATE_OK_LOADED);
    EXPECT_FALSE(row.needsUpdate());
    row.setUpdated();
    EXPECT_EQ(ZRSQLObject::STATE_UPDATE, row.getState());
    row.updateFromInt(L"sql_id", 5);
    EXPECT_EQ(5, row.getSQLID());
    row.setNew();
    EXPECT_EQ(0, row.getSQLID());
    EXPECT_TRUE(row.isNew());
}

TEST(ZRSQLObject, StateNames)
{
    const std::pair<int, const wchar_t*> names[] = {{1, L"STATE_NEW"}, {2, L"STATE_OK_LOADED"}, {3, L"STATE_OK"},
                                                     {4, L"STATE_DELETE"}, {5, L"STATE_UPDATE"}, {6, L"Unknown state"},
                                                     {0, L"Unknown state"}};
    for (const auto& [state, name] : names)
        EXPECT_EQ(name, ZRSQLObject::stateToString(state));
}

TEST(ZRSQLObject, Refusals)
{
    PlainRow row;
    int other = 0;
    std::wstring text;
    EXPECT_EQ(L"Cannot add param to the colection - the param with the same column name is already there.",
              failureOf([&] { row.addParam(ZRSQLParam(L"sql_id", &other)); }));
    EXPECT_EQ(L"Cannot add param to the collection - column name is empty.",
              failureOf([&] { row.addParam(ZRSQLParam(L"", &other)); }));
    EXPECT_EQ(L"Fatal error. Param title not found in the object.", failureOf([&] { row.updateFromInt(L"title", 1); }));
    EXPECT_EQ(L"Trying to initialize non-INT param from an integer value.", failureOf([&] { row.updateFromInt(L"data", 1); }));
    EXPECT_EQ(L"Trying to initialize non-BLOB param from a BLOB.",
              failureOf([&] { row.updateFromBLOB(L"sql_id", zrcommon::ZRByteBuffer()); }));
    EXPECT_EQ(L"Trying to remove a param with empty name.", failureOf([&] { row.removeParam(L""); }));
    EXPECT_FALSE(row.removeParam(L"title"));
    row.setSQLID(3);
    EXPECT_EQ(L"Assigning ID to an object that already has an ID.", failureOf([&] { row.setSQLID(4); }));
    // STATE_OK throws here, whereas STATE_OK_LOADED gives an empty text.
    row.setState(ZRSQLObject::STATE_OK);
    EXPECT_EQ(L"Asking for a query object that does not need storing.", failureOf([&] { row.getUpdateQuery(text, true, false); }));
}

TEST(ZRSQLParam, BlobItemLoadGetsABlockOfItsOwn)
{
    ZRBLOBItem item(new zrcommon::ZRByteBuffer(reinterpret_cast<const unsigned char*>("old"), 3));
    const ZRBLOBItem otherHolder = item;
    ZRSQLParam param(L"data", &item);
    // The load must not reach the copy made before it: otherHolder keeps its 3 bytes while item
    // gets 4 bytes and another id.
    param.updateFromBLOB(zrcommon::ZRByteBuffer(reinterpret_cast<const unsigned char*>("new!"), 4));
    EXPECT_EQ(4, param.getBLOBBuffer().length);
    EXPECT_EQ(3, otherHolder.getDataBuffer()->length);
    EXPECT_NE(item.getID(), otherHolder.getID());

    ZRBLOBItem empty;
    EXPECT_EQ(L"BLOB pointer param is invalid.", failureOf([&] { ZRSQLParam(L"data", &empty).getBLOBBuffer(); }));
}
