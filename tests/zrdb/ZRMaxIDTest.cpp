/*
 * Tests the counters that hand out record ids, from memory through their encrypted rows and back.
 * A counter stores the next id to give, and the rows of the counters are themselves numbered under
 * the name ZRMaxID. The fixture creates a database in a temporary folder and keys it, after which
 * saving and loading go through the connection. Code that encrypts or decrypts a record outside a
 * connection's query must hold a ZRRecordContextScope, and the later tests check which key applies
 * when scopes nest or the connection is re-keyed during a load.
 */
#include "TestRecords.h"
#include "common/UTF8Conversion.h"
#include "tests/support/TemporaryFolder.h"

#include "common/crypt/ZRAESEncDec.h"
#include "common/crypt/ZRCryptException.h"
#include "platform/Text.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRRecordContextScope.h"
#include "zrdb/ZR_SQLT3_Connection.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <string>
#include <thread>

using namespace zrdb;
using namespace zrdbtest;

namespace {

// Writes the high half of a byte first, as an SQL x'..' literal needs: 0x1F becomes "1F".
std::wstring hexOf(const zrcommon::ZRByteBuffer& bytes)
{
    std::wstring out;
    for (int i = 0; i < bytes.length; ++i) {
        out += L"0123456789ABCDEF"[bytes.data[i] >> 4];
        out += L"0123456789ABCDEF"[bytes.data[i] & 15];
    }
    return out;
}

// The counters of a database in a file, keyed with "secret".
class Counters : public ::testing::Test {
protected:
    Counters()
    {
        // The schema comes first and the key second; the tests can save and load counters only
        // after both.
        connection.createDatabase(file, kSchema);
        connection.initializeArchive(L"secret");
    }
    ~Counters() override { connection.closeConnection(); }

    void saveCounters()
    {
        // The query writes the pending counters; markSaved() then clears their pending state, so a
        // later save does not write them again.
        connection.query(counters, true, L"", true);
        counters.markSaved();
    }

    // A counter row as another reader would write it, under the same key.
    void insertCounterRow(int rowID, const std::wstring& name, int next)
    {
        // A fresh counter stands at 1, so next - 1 calls bring it to next: for 11 the loop runs
        // ten times and the row stores 11.
        ZRMaxID counter(name);
        for (int i = 1; i < next; ++i)
            counter.getNextID();
        const ZRRecordContextScope keys(connection.getRecordCipher());
        std::wstring text;
        // The query text is not used, but building it fills the encrypted parameter that hex()
        // reads below. The INSERT is written by hand so that the caller can choose the row id.
        const int placeholders = counter.getUpdateQuery(text, true, false);
        ASSERT_EQ(1, placeholders);
        connection.query(L"INSERT INTO t5(data,sql_id) VALUES(x'" + hex(counter) + L"'," + std::to_wstring(rowID) + L");");
    }

    static std::wstring hex(ZRMaxID& counter) { return hexOf(counter.getParamToBind(1).getBLOBBuffer()); }

    fwktest::TemporaryFolder folder;
    std::wstring file = folder.wide("counters.fwx");
    ZR_SQLT3_Connection connection;
    ZRMaxIDDataSet counters{L"t5"};
};

} // namespace

TEST_F(Counters, IdsGrowByOnePerClassAndCounterRowsInCreationOrder)
{
    EXPECT_EQ(1u, counters.getNextID(L"UserEntity"));
    EXPECT_EQ(2u, counters.getNextID(L"UserEntity"));
    EXPECT_EQ(1u, counters.getNextID(L"Entity"));
    EXPECT_EQ(3u, counters.getNextID(L"UserEntity"));
    // Reports the id that would come next, here 4 after three were given. Asking about the unknown
    // "Category" answers 1 and adds no counter, so the highest row stays 2.
    EXPECT_EQ(4u, counters.getCurrentMaxID(L"UserEntity"));
    EXPECT_EQ(1u, counters.getCurrentMaxID(L"Category"));
    EXPECT_EQ(2, counters.getMaxIDUsed());
    EXPECT_EQ(3u, counters.getCurrentMaxID(L"ZRMaxID"));

    ZRMaxID duplicate(L"Entity");
    EXPECT_THROW(
        {
            try {
                counters.set(&duplicate);
            } catch (const ZRDBException& e) {
                // The message is checked here and the exception thrown on, so that EXPECT_THROW
                // still sees it.
                EXPECT_EQ(L"Object named 'Entity' already exists in the max id collection.", e.message);
                throw;
            }
        },
        ZRDBException);
}

TEST_F(Counters, CounterHandedOverAsNewTakesTheNextRow)
{
    counters.getNextID(L"A");
    counters.getNextID(L"B");
    const ZRMaxID extra(L"C");
    // "A" and "B" hold rows 1 and 2, so "C" gets 3 and the next free row becomes 4.
    EXPECT_EQ(3, counters.set(&extra));
    std::wstring names;
    for (int id = 1; id <= 3; ++id)
        names += static_cast<const ZRMaxID*>(counters.get(id))->getObjectName();
    EXPECT_EQ(L"ABC", names);
    EXPECT_EQ(3, counters.size());
    EXPECT_EQ(4u, counters.getCurrentMaxID(L"ZRMaxID"));
}

TEST_F(Counters, StoredRecordIsTheEncryptedCounterElement)
{
    // Eleven ids are given, so the stored unique_id is 12, the next one.
    for (int i = 0; i < 11; ++i)
        counters.getNextID(L"UserEntity");
    saveCounters();

    sqlite3* db = nullptr;
    sqlite3_open_v2(zrcommon::toUTF8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT data, sql_id FROM t5", -1, &statement, nullptr);
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
    EXPECT_EQ(1, sqlite3_column_int(statement, 1));
    // The key is the first half of the password's UTF-16LE bytes: "sec".
    zrcrypt::ZRAESEncDec reader;
    const unsigned char key[] = {'s', 0, 'e', 0, 'c', 0};
    reader.setPassword(key, sizeof key);
    // The blob belongs to the statement, so it is decrypted before the statement is finalized.
    const zrcommon::ZRByteBuffer plain = reader.decrypt(static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0)),
                                                        sqlite3_column_bytes(statement, 0));
    EXPECT_EQ("<zrdb_maxid name=\"UserEntity\" unique_id=\"12\"/>\n",
              std::string(reinterpret_cast<const char*>(plain.data), static_cast<size_t>(plain.length)));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

TEST_F(Counters, LoadedCountersKeepCountingAndNewOnesFollowTheRows)
{
    // Rows 1 to 6 store 11 to 16, with "Category" in row 5 at 15. Row 7 stays free, to show that a
    // new counter does not fill a gap.
    for (int row = 1; row <= 6; ++row)
        insertCounterRow(row, row == 5 ? L"Category" : L"Class" + std::to_wstring(row), 10 + row);
    insertCounterRow(8, L"Category", 99); // a second row for one name is accepted when loaded

    EXPECT_EQ(7, connection.query(counters, false, L"", true));
    EXPECT_EQ(0, counters.countItemsToSave());
    EXPECT_EQ(15u, counters.getCurrentMaxID(L"Category")); // the lower row wins
    EXPECT_EQ(11u, counters.getNextID(L"Class1"));
    EXPECT_EQ(1u, counters.getNextID(L"New"));
    ASSERT_NE(nullptr, counters.get(9)); // the new counter follows the highest row
    EXPECT_EQ(L"New", static_cast<const ZRMaxID*>(counters.get(9))->getObjectName());
    EXPECT_EQ(10u, counters.getCurrentMaxID(L"ZRMaxID"));
    // "Class1" moved from 11 to 12 and "New" was added; the other loaded counters are unchanged.
    EXPECT_EQ(2, counters.countItemsToSave());
    saveCounters();

    ZRMaxIDDataSet reloaded{L"t5"};
    connection.query(reloaded, false, L"", true);
    EXPECT_EQ(12u, reloaded.getCurrentMaxID(L"Class1"));
    EXPECT_EQ(2u, reloaded.getCurrentMaxID(L"New"));
    EXPECT_LE(static_cast<unsigned>(reloaded.getMaxIDUsed()), reloaded.getCurrentMaxID(L"ZRMaxID"));
}

TEST_F(Counters, UnreadableCounterRowFailsTheLoadWithItsReason)
{
    {
        const ZRRecordContextScope keys(connection.getRecordCipher());
        // The chunk decrypts and is well-formed XML; what cannot be read is the number "1a".
        const zrcommon::ZRByteBuffer bad = ZRSQLXMLDataItem::encryptChunk(L"<zrdb_maxid name=\"x\" unique_id=\"1a\"/>");
        connection.query(L"INSERT INTO t5(data,sql_id) VALUES(x'" + hexOf(bad) + L"',1);");
    }
    try {
        connection.query(counters, false, L"", true);
        FAIL();
    } catch (const ZRDBException& e) {
        EXPECT_EQ(L"At least one object failed to initialize.", e.message);
        EXPECT_EQ(-1, e.getDBErrorCode());
    }
}

TEST(ZRSQLXMLDataItem, RecordsNeedTheKeysOfTheirDatabase)
{
    // With no cipher in scope, encrypting and decrypting both throw, each with its own message.
    try {
        ZRSQLXMLDataItem::encryptChunk(L"<a/>");
        FAIL();
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"ZRSQLXMLDataItem engine not initialized.", e.message);
    }
    zrplatform::XMLNode root;
    try {
        ZRSQLXMLDataItem::chunkToRootXML(zrcommon::ZRByteBuffer(), root);
        FAIL();
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"SQL to XML engine not initialized.", e.message);
    }

    const ZRRecordContextScope keys(std::make_shared<const ZRRecordCipher>(L"pw"));
    // An empty chunk counts as readable and gives an empty node.
    EXPECT_TRUE(ZRSQLXMLDataItem::chunkToRootXML(zrcommon::ZRByteBuffer(), root));
    EXPECT_TRUE(root.isEmpty());
    const zrcommon::ZRByteBuffer first = ZRSQLXMLDataItem::encryptChunk(L"<a b=\"1\"/>");
    const zrcommon::ZRByteBuffer second = ZRSQLXMLDataItem::encryptChunk(L"<a b=\"1\"/>");
    // Equal text encrypts to different bytes, so records are compared by decoding them.
    EXPECT_NE(std::string(first.data, first.data + first.length), std::string(second.data, second.data + second.length));
    for (const zrcommon::ZRByteBuffer* chunk : {&first, &second}) {
        ASSERT_TRUE(ZRSQLXMLDataItem::chunkToRootXML(*chunk, root));
        EXPECT_EQ(L"a", root.getName());
    }
    {
        // The inner scope replaces the outer cipher until it ends; reading with the wrong key
        // throws instead of returning garbage.
        const ZRRecordContextScope other(std::make_shared<const ZRRecordCipher>(L""));
        EXPECT_THROW(ZRSQLXMLDataItem::chunkToRootXML(first, root), zrcrypt::ZRCryptException);
    }
    EXPECT_TRUE(ZRSQLXMLDataItem::chunkToRootXML(first, root)); // the outer scope is back
}

namespace {

// Re-keys the connection while its load is running.
struct Rekeyer : ZR_SQLT3_Connection_Listener {
    explicit Rekeyer(ZR_SQLT3_Connection& c) : connection(c) {}
    // Called from inside the running query, so the key changes between the start of the load and
    // its end.
    void onConnectionProgress(int) override { connection.initializeArchive(L"another database"); }
    ZR_SQLT3_Connection& connection;
};

} // namespace

TEST_F(Counters, LoadInFlightKeepsTheKeyItStartedWith)
{
    for (const wchar_t* name : {L"A", L"B", L"C"})
        counters.getNextID(name);
    saveCounters();
    Rekeyer rekeyer(connection);
    connection.addListener(&rekeyer);
    ZRMaxIDDataSet reloaded{L"t5"};
    EXPECT_EQ(3, connection.query(reloaded, false, L"", true));
    connection.removeListener(&rekeyer);
    ZRMaxIDDataSet again{L"t5"};
    // The running load finished with the old key, but this one starts with the new key and cannot
    // read the rows.
    EXPECT_THROW(connection.query(again, false, L"", true), ZRDBException);
}

TEST_F(Counters, RekeyingOnAnotherThreadLeavesRunningLoadsTheirKey)
{
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        counters.getNextID(name);
    saveCounters();
    std::atomic<bool> loading{true};
    std::thread rekeyer([&] {
        // Setting the same password again keeps the rows readable for loads that start later,
        // while the cipher is replaced under those already running.
        while (loading)
            connection.initializeArchive(L"secret");
    });
    for (int pass = 0; pass < 20; ++pass) {
        ZRMaxIDDataSet reloaded{L"t5"};
        // An ASSERT would return here with the thread still joinable, and destroying it would end
        // the program.
        EXPECT_EQ(4, connection.query(reloaded, false, L"", true));
    }
    // Must come before join(), as the thread loops until it sees the flag fall.
    loading = false;
    rekeyer.join();
}

TEST(ZRMaxIDDataSetTable, EachCollectionNamesTheTableOfItsOwnCounters)
{
    // Both collections are alive at once, which shows that the table name belongs to the
    // collection and is not shared.
    ZRMaxIDDataSet program{L"t5"};
    ZRMaxIDDataSet library;
    std::wstring query;
    program.getReadQuery(query);
    EXPECT_NE(std::wstring::npos, query.find(L" FROM t5")) << query;
    library.getReadQuery(query);
    EXPECT_NE(std::wstring::npos, query.find(L" FROM max_ids")) << query;

    const ZRRecordContextScope keys(std::make_shared<const ZRRecordCipher>(L"pw"));
    program.getNextID(L"Note");
    std::list<ZRSQLObject*> pending;
    ASSERT_EQ(1, program.getObjectsToUpdate(pending));
    // Building the INSERT encrypts the counter, which is why the scope above must be open. The
    // list holds pointers to the collection's own objects.
    pending.front()->getUpdateQuery(query, true, false);
    EXPECT_EQ(0u, query.find(L"INSERT INTO t5(")) << query;
}
