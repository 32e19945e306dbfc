/*
 * Runs the SQLite connection against real database files in a temporary folder: collections are
 * saved, loaded back and compared by titles, row counts and the number of items still pending. The
 * fixture opens a database, sets its password and ties the note and tag collections to one set of
 * id counters. Its save helper keeps the order the tests rely on: begin, write each collection,
 * commit, then mark saved. Other tests break that path with refused inserts, missing rows, damaged
 * records or wrong passwords, and check what stays pending or in memory. The last test binds
 * values straight to a statement of an in-memory database.
 */
#include "TestRecords.h"
#include "common/UTF8Conversion.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/TemporaryFolder.h"

#include "zrdb/ZRDBException.h"
#include "zrdb/ZRDBToolkit.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLObjectDataSet_Listener.h"
#include "zrdb/ZRSQLRowDataSet.h"
#include "zrdb/ZR_SQLT3_Connection.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <thread>
#include <utility>
#include <vector>

using namespace zrdb;
using namespace zrdbtest;

namespace {

struct ProgressListener : ZR_SQLT3_Connection_Listener {
    void onConnectionProgress(int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

struct ChangeListener : ZRSQLObjectDataSet_Listener {
    void onDataSetChanged() override { ++changes; }
    int changes = 0;
};

// Hands back the whole exception, so that a test can check both message and code. Code -2 means
// that f threw no ZRDBException; the password test uses it to recognize a load that succeeded.
ZRDBException failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZRDBException& e) {
        return e;
    }
    return ZRDBException(-2, L"(no exception)");
}

// A row of one text column, written without any encryption.
class TextRow : public ZRSQLObject {
    // Gives the class the runtimeClass() from which a data set makes its rows; the matching
    // ZR_IMPLEMENT_DYNCREATE stands below the class.
    ZR_DECLARE_DYNCREATE(TextRow)
    TextRow() { addParam(ZRSQLParam(L"label", &label)); }
    std::wstring label;
    // Copies the base part first, then the label. The cast is unchecked, so other must be a
    // TextRow.
    bool initialize(const ZRSQLObject* other) override
    {
        ZRSQLObject::initialize(other);
        label = static_cast<const TextRow*>(other)->label;
        return true;
    }

protected:
    bool initialize() override { return true; }
    std::wstring getTableName() const override { return L"labels"; }
};

ZR_IMPLEMENT_DYNCREATE(TextRow)

// One database file with counters, notes and tags, as the program keeps its collections.
class Database : public ::testing::Test {
protected:
    // Creates the file, then closes and reopens it, so that the tests work on a database opened
    // from disk. The password is set before any record is written or read.
    Database()
    {
        connection.createDatabase(file, kSchema);
        connection.closeConnection();
        connection.openConnection(file);
        connection.initializeArchive(L"secret");
        attach();
    }
    // Some tests close the connection themselves. A second close throws, and an exception leaving
    // a destructor would end the whole test program.
    ~Database() override
    {
        if (connection.isOpen())
            connection.closeConnection();
    }

    // Both collections take their ids from the same counters object, which keeps a separate count
    // for each class name, such as TestNote and TestTag.
    void attach()
    {
        notes.initialize(&counters);
        tags.initialize(&counters);
    }

    // What the program's serializer does: every collection in one transaction, marked saved after COMMIT.
    void save(std::initializer_list<ZRSQLObjectDataSet*> sets)
    {
        connection.beginTransaction();
        try {
            for (ZRSQLObjectDataSet* set : sets)
                connection.query(*set, true, L"", true);
            connection.endTransaction(true);
        } catch (const ZRDBException&) {
            // Rolls back and passes the error on. The loop below is then not reached, so every
            // change stays pending and the same call can be repeated.
            connection.endTransaction(false);
            throw;
        }
        for (ZRSQLObjectDataSet* set : sets)
            set->markSaved();
    }

    // Joins the titles in id order, whatever order the collection keeps. Ids for which get returns
    // null are skipped: with only 2 and 3 left of three notes, the text has two titles. The
    // objects must be TestRecords, since the cast is unchecked.
    std::wstring titles(const ZRSQLObjectDataSet& set)
    {
        std::wstring all;
        for (int id = 1; id <= set.getMaxIDUsed(); ++id)
            if (const auto* n = static_cast<const TestRecord*>(set.get(id)))
                all += n->title + L";";
        return all;
    }

    // Counts what the table holds, independent of the objects in memory. The table must exist: a
    // query on a missing one gives an empty row list, and front() may not be called on that.
    int rowCount(const wchar_t* table)
    {
        ZRSQLRowDataSet rows(std::wstring(L"Select count(*) FROM ") + table);
        connection.query(rows);
        return rows.getRowList().front().getValueAsInt(0);
    }

    // Declared first because the path below is built from it, and destroyed last, after the
    // connection that uses the file.
    fwktest::TemporaryFolder folder;
    std::wstring file = folder.wide("test.fwx");
    ZR_SQLT3_Connection connection;
    // Declared before the two collections, which are given its address, so that it outlives them:
    // members are destroyed in reverse order.
    ZRMaxIDDataSet counters{L"t5"};
    ZRSQLObjectDataSet notes{TestNote::runtimeClass()};
    ZRSQLObjectDataSet tags{TestTag::runtimeClass()};
};

} // namespace

TEST_F(Database, CollectionsRoundTripThroughTheFile)
{
    addNotes(notes, {L"alpha", L"beta \u00e9\u4e2d", L"gamma & <delta>"});
    ProgressListener progress;
    connection.addListener(&progress);
    save({&counters, &notes});
    // Counting starts again for each collection: the first 1 is the single counter row, then 1, 2,
    // 3 are the notes.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 3}), progress.counts);
    EXPECT_EQ(0, notes.countItemsToSave());
    EXPECT_EQ(0, counters.countItemsToSave());

    ZRMaxIDDataSet loadedCounters{L"t5"};
    ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
    loaded.initialize(&loadedCounters);
    ChangeListener changes;
    loaded.addListener(&changes);
    progress.counts.clear();
    EXPECT_EQ(1, connection.query(loadedCounters, false, L"", true));
    EXPECT_EQ(3, connection.query(loaded, false, L"", true));
    EXPECT_EQ((std::vector<int>{1, 1, 2, 3}), progress.counts);
    // Loading three rows does not count as a change of the data set, so its listener hears
    // nothing.
    EXPECT_EQ(0, changes.changes);
    EXPECT_EQ(L"alpha;beta \u00e9\u4e2d;gamma & <delta>;", titles(loaded));
    EXPECT_EQ(0, loaded.countItemsToSave());
    // The counter stands one past the last id given out: notes 1 to 3 leave it at 4.
    EXPECT_EQ(4u, loadedCounters.getCurrentMaxID(L"TestNote"));

    // The last argument, true, empties the collection before the load, so only the row picked by
    // the condition is left.
    EXPECT_EQ(1, connection.query(loaded, false, L"sql_id = 2", true));
    EXPECT_EQ(L"beta \u00e9\u4e2d;", titles(loaded));
}

// A save takes its writes while the objects cannot change; the records' encryption, most of their cost, waits for
// the writes to run.
TEST_F(Database, TakenWritesHoldTheRecordsTextsWhichAreStoredEncrypted)
{
    addNotes(notes, {L"alpha", L"beta \u00e9"});
    // At this point each write still holds its record as plain UTF-8 text, which is why the title
    // can be searched for; storePending turns it into the stored bytes.
    std::vector<ZR_SQLT3_Connection::PendingWrite> writes = connection.takePendingWrites(notes);
    ASSERT_EQ(2u, writes.size());
    for (const auto& [write, title] : {std::pair{&writes[0], "alpha"}, std::pair{&writes[1], "beta \xc3\xa9"}}) {
        ASSERT_EQ(1u, write->values.size());
        const auto* record = std::get_if<ZR_SQLT3_Connection::RecordText>(&write->values.front());
        ASSERT_NE(nullptr, record);
        EXPECT_NE(std::string::npos, record->utf8.find(title)) << record->utf8;
    }
    connection.beginTransaction();
    EXPECT_EQ(2, connection.storePending(std::move(writes)));
    connection.endTransaction(true);
    notes.markSaved();

    // A separate plain SQLite handle reads the column as it lies in the file, with no decryption
    // in between.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(zrcommon::toUTF8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT data FROM t1", -1, &statement, nullptr));
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        // Built from pointer and length, because encrypted bytes may contain zeros, and copied,
        // because the pointer is valid only until the next step.
        const std::string stored(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                 static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        EXPECT_GT(stored.size(), 28u) << "a message carries its salt and tag";
        EXPECT_EQ(std::string::npos, stored.find("alpha"));
        EXPECT_EQ(std::string::npos, stored.find("beta"));
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    EXPECT_EQ(2, rows);
    ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
    loaded.initialize(&counters);
    EXPECT_EQ(2, connection.query(loaded, false, L"", true));
    EXPECT_EQ(L"alpha;beta \u00e9;", titles(loaded));
}

TEST_F(Database, ARecordBoundOtherThanAsItWasMadeFailsTheStoreInsteadOfWritingItsPlaceholder)
{
    struct CopyingNote : TestNote {
        // Lets the base class make the text and the record, then puts a copy of chunk in its
        // place. The bytes are equal but no longer those of the buffer the record was made in, and
        // the store has to notice that.
        int getUpdateQuery(std::wstring& out, bool store, bool count) override
        {
            const int placeholders = TestNote::getUpdateQuery(out, store, count);
            const zrcommon::ZRByteBuffer made = std::move(chunk);
            chunk = made;
            return placeholders;
        }
    } note;
    note.title = L"alpha";
    // No data set hands out an id here, so the note gets one by hand.
    note.setSQLID(1);
    const ZRDBException e = failureOf([&] { connection.query(&note, true, 0); });
    EXPECT_EQ(L"A record was made that the row does not bind.", e.message);
    EXPECT_EQ(0, rowCount(L"t1"));
}

TEST_F(Database, LargeRecordLoadsBetweenSmallOnes)
{
    // A record large enough to be held apart from the rows read with it.
    const std::wstring large(1500000, L'\u00e9');
    // The letter takes two bytes in UTF-8, so the middle record carries about 3,000,000 bytes of
    // text. The small neighbours show that rows before and after it keep their contents and order.
    addNotes(notes, {L"alpha", large.c_str(), L"gamma"});
    save({&counters, &notes});
    ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
    loaded.initialize(&counters);
    EXPECT_EQ(3, connection.query(loaded, false, L"", true));
    EXPECT_EQ(L"alpha;" + large + L";gamma;", titles(loaded));
}

TEST_F(Database, ChangesAndRemovalsReachTheFile)
{
    addNotes(notes, {L"a", L"b", L"c"});
    save({&counters, &notes});
    // A stored object is not edited in place: a copy is changed and given back through set. The
    // copy keeps id 2, so it replaces the old object and becomes a pending update.
    TestNote changed = *static_cast<const TestNote*>(notes.get(2));
    changed.title = L"b2";
    notes.set(&changed);
    notes.erase(notes.get(1));
    save({&counters, &notes});

    notes.clear();
    EXPECT_EQ(2, connection.query(notes, false, L"", true));
    EXPECT_EQ(L"b2;c;", titles(notes));
    EXPECT_EQ(0, connection.query(notes, true, L"", false)); // nothing pending, nothing written
}

namespace {

// Runs an action at the first progress of the next operation, as a user edit that comes in while the
// engine posts the progress of a save.
struct EditDuringProgress : ZR_SQLT3_Connection_Listener {
    void onConnectionProgress(int) override
    {
        // The action is taken out before it runs, so later progress reports find none and the edit
        // happens once.
        if (auto run = std::exchange(action, nullptr))
            run();
    }
    std::function<void()> action;
};

} // namespace

TEST_F(Database, EditsMadeWhileASaveRunsStayPendingForTheNextSave)
{
    addNotes(notes, {L"a", L"b", L"c", L"d"});
    save({&counters, &notes});
    TestNote first = *static_cast<const TestNote*>(notes.get(1));
    first.title = L"a2";
    notes.set(&first);
    addNotes(notes, {L"e"});

    EditDuringProgress edit;
    edit.action = [&] {
        first.title = L"a3"; // listed for this save, changed again before COMMIT
        notes.set(&first);
        TestNote second = *static_cast<const TestNote*>(notes.get(2));
        second.title = L"b2"; // not listed for this save
        notes.set(&second);
        TestNote fifth = *static_cast<const TestNote*>(notes.get(5));
        fifth.title = L"e2"; // listed as new: its row is written by this save
        notes.set(&fifth);
        notes.erase(notes.get(3));
        addNotes(notes, {L"f"});
    };
    connection.addListener(&edit);
    // The notes go first on purpose. The counter is pending too, after the new note, and if it
    // were written first, its progress report would start the edit before the notes were listed
    // for this save.
    save({&notes, &counters});
    connection.removeListener(&edit);
    EXPECT_EQ(5, notes.countItemsToSave()); // 1, 2 and 5 changed, 3 removed, 6 new
    // This save has inserted row 5, so the later change has to go out as an UPDATE. Were the
    // object still new, the next save would try to insert id 5 again.
    EXPECT_EQ(ZRSQLObject::STATE_UPDATE, notes.get(5)->getState());

    save({&counters, &notes});
    EXPECT_EQ(0, notes.countItemsToSave());
    ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
    loaded.initialize(&counters);
    connection.query(loaded, false, L"", true);
    EXPECT_EQ(L"a3;b2;d;e2;f;", titles(loaded));
}

// A save takes its writes a slice at a time and lets the collection change in between: what changed is written as
// it stands and stays pending, a removal is written, and an object that was replaced is left to the next save.
TEST_F(Database, WritesTakenInSlicesFollowWhatChangedBetweenThem)
{
    addNotes(notes, {L"a", L"b", L"c", L"d", L"e"});
    save({&counters, &notes});
    for (int id = 1; id <= 5; ++id) {
        TestNote changed = *static_cast<const TestNote*>(notes.get(id));
        changed.title += L"2";
        notes.set(&changed);
    }
    std::list<ZRSQLObject*> listed;
    // Fixes the list of objects for this save. The slices below address it by position, counted
    // from 0, and not by id.
    ASSERT_EQ(5, notes.getObjectsToUpdate(listed));
    connection.beginTransaction();
    // Start at position 0 and take at most 2: the writes of ids 1 and 2.
    EXPECT_EQ(2, connection.storePending(connection.takeListedWrites(notes, 0, 2)));

    TestNote third = *static_cast<const TestNote*>(notes.get(3));
    third.title = L"c3";
    notes.set(&third);
    notes.erase(notes.get(4));
    connection.query(notes, false, L"sql_id = 5", false); // the row as stored replaces the pending change
    // Positions 2 to 4 remain. Id 3 is written with its newest title c3 and id 4 as a removal,
    // while id 5 is passed over because the reload replaced its object: two writes from three
    // entries.
    EXPECT_EQ(2, connection.storePending(connection.takeListedWrites(notes, 2, 1000)));
    // Position 5 is the end of the list; an empty result tells the caller that all slices are
    // taken.
    EXPECT_TRUE(connection.takeListedWrites(notes, 5, 1000).empty());
    connection.endTransaction(true);
    notes.markSaved();
    EXPECT_EQ(2, notes.countItemsToSave()); // 3 changed after it was listed; 4's removal changed it too

    ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
    loaded.initialize(&counters);
    connection.query(loaded, false, L"", true);
    // Note 5 reads e and not e2, since the reload dropped its pending change before the slice was
    // taken.
    EXPECT_EQ(L"a2;b2;c3;e;", titles(loaded));
    // Row 4 is removed a second time here, and the save succeeds although the row is already gone.
    save({&counters, &notes});
    EXPECT_EQ(0, notes.countItemsToSave());
    loaded.clear();
    connection.query(loaded, false, L"", true);
    EXPECT_EQ(L"a2;b2;c3;e;", titles(loaded));
}

TEST_F(Database, UpdateOfARowGoneBehindTheProgramsBackFailsTheSaveAndKeepsTheChange)
{
    addNotes(notes, {L"a", L"b"});
    save({&counters, &notes});
    // Goes straight to the table, so the collection still believes that row 1 exists.
    connection.query(L"DELETE FROM t1 WHERE sql_id = 1;");
    TestNote first = *static_cast<const TestNote*>(notes.get(1));
    first.title = L"a2";
    notes.set(&first);

    // For SQLite an UPDATE that matches no row is a success. The connection has to check for it,
    // or the change would be marked saved and lost.
    const ZRDBException e = failureOf([&] { save({&notes}); });
    EXPECT_EQ(L"Cannot update object with id 1, its row is missing from the database.", e.message);
    EXPECT_EQ(1, notes.countItemsToSave());
    EXPECT_EQ(ZRSQLObject::STATE_UPDATE, notes.get(1)->getState());

    // A removal of a row that is gone already is done.
    notes.erase(notes.get(1));
    save({&notes});
    EXPECT_EQ(0, notes.countItemsToSave());
    EXPECT_EQ(1, rowCount(L"t1"));
}

TEST_F(Database, RowsFilledInWhileReadingArePendingUntilSaved)
{
    addNotes(notes, {L"a", L""});
    save({&counters, &notes});

    // Reads the same rows through a class that fills in an empty title while loading. Note 1 keeps
    // its title; note 2 becomes untitled and differs from its row, so it alone is pending.
    ZRSQLObjectDataSet titled(TestTitledNote::runtimeClass());
    titled.initialize(&counters);
    EXPECT_EQ(2, connection.query(titled, false, L"", true));
    EXPECT_EQ(L"a;untitled;", titles(titled));
    EXPECT_EQ(1, titled.countItemsToSave());
    save({&titled});

    // Reading again through the plain class, which fills in nothing, shows that the title was
    // really stored.
    notes.clear();
    connection.query(notes, false, L"", true);
    EXPECT_EQ(L"a;untitled;", titles(notes));
}

TEST_F(Database, ReloadedRowReplacesItsPendingRemoval)
{
    addNotes(notes, {L"a", L"b"});
    save({&counters, &notes});
    notes.erase(notes.get(1));
    // With false the collection is not emptied: b stays, and the row read for id 1 takes the place
    // of its pending removal.
    EXPECT_EQ(1, connection.query(notes, false, L"sql_id = 1", false));
    EXPECT_EQ(0, notes.countItemsToSave());
    EXPECT_EQ(L"a;b;", titles(notes));
}

TEST_F(Database, TextValuesTravelAsBoundParameters)
{
    connection.query(L"CREATE TABLE labels (sql_id INTEGER PRIMARY KEY, label TEXT);");
    ZRSQLObjectDataSet labels(TextRow::runtimeClass());
    labels.initialize(&counters);
    TextRow row;
    // Pasted into the statement, this label would end the string and drop t1. As a bound value it
    // comes back unchanged, and t1 is still there at the end.
    row.label = L"it's'); DROP TABLE t1; -- \u00e9";
    labels.set(&row);
    save({&labels});
    labels.clear();
    EXPECT_EQ(1, connection.query(labels, false, L"", true));
    EXPECT_EQ(row.label, static_cast<const TextRow*>(labels.get(1))->label);
    EXPECT_TRUE(connection.tableExists("t1"));
}

TEST_F(Database, EmptyTableLoadsNothingAndTellsNoOne)
{
    ProgressListener progress;
    connection.addListener(&progress);
    EXPECT_EQ(0, connection.query(notes, false, L"", true));
    // A load without rows sends no report at all, not even a 0, so a listener cannot count on
    // being called.
    EXPECT_TRUE(progress.counts.empty());
    EXPECT_EQ(0, connection.countItemsToLoad(notes));
}

TEST_F(Database, WrongPasswordFailsTheLoadAndLeavesNothingBehind)
{
    addNotes(notes, {L"a", L"b"});
    save({&counters, &notes});
    // A different first character, a missing last character and no password at all must end in the
    // same error. Setting the password on the open connection is enough; the file is not reopened.
    for (const wchar_t* password : {L"xecret", L"secre", L""}) {
        connection.initializeArchive(password);
        ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
        loaded.initialize(&counters);
        const ZRDBException e = failureOf([&] { connection.query(loaded, false, L"", true); });
        EXPECT_EQ(L"Decryption failed during initialization.", e.message) << password;
        EXPECT_EQ(-1, e.getDBErrorCode());
        EXPECT_EQ(0, loaded.size());
    }
}

TEST_F(Database, LoadFailingAtALaterRecordLeavesTheCollectionEmpty)
{
    addNotes(notes, {L"a", L"b"});
    save({&counters, &notes});
    // Row 1 still decrypts and row 2 does not, so the load fails after it has read a good record.
    // That record must not stay behind in the collection.
    connection.query(L"UPDATE t1 SET data = randomblob(57) WHERE sql_id = 2;");
    ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
    loaded.initialize(&counters);
    EXPECT_EQ(L"Decryption failed during initialization.",
              failureOf([&] { connection.query(loaded, false, L"", true); }).message);
    EXPECT_EQ(0, loaded.size());
}

TEST_F(Database, DamagedRecordsFailTheLoad)
{
    // The first value is a single byte, too short for a salt and tag; the others are longer but
    // hold no valid message. Both kinds give the same error.
    for (const wchar_t* data : {L"x'00'", L"zeroblob(31)", L"zeroblob(4096)", L"randomblob(57)"}) {
        // Each round uses id 1 again, so the row of the round before is deleted first.
        connection.query(std::wstring(L"DELETE FROM t1; INSERT INTO t1(sql_id, data) VALUES(1, ") + data + L");");
        notes.clear();
        const ZRDBException e = failureOf([&] { connection.query(notes, false, L"", true); });
        EXPECT_EQ(L"Decryption failed during initialization.", e.message) << data;
        EXPECT_EQ(0, notes.size());
    }
}

TEST_F(Database, KeyUsesTheFirstHalfOfThePasswordBytes)
{
    // Four characters key with four bytes: the first two characters.
    connection.initializeArchive(L"abcd");
    addNotes(notes, {L"a"});
    save({&counters, &notes});
    // The archive was keyed with ab. A password of four characters starting with ab opens it,
    // abcde keys with five bytes and does not, and aXcd differs within the part that counts.
    const std::pair<const wchar_t*, bool> cases[] = {{L"abXY", true}, {L"abcde", false}, {L"aXcd", false}};
    for (const auto& [password, opens] : cases) {
        connection.initializeArchive(password);
        ZRSQLObjectDataSet loaded(TestNote::runtimeClass());
        loaded.initialize(&counters);
        // Code -2 stands for no exception, so this compares whether the load succeeded with what
        // the case expects.
        EXPECT_EQ(opens, failureOf([&] { connection.query(loaded, false, L"", true); }).getDBErrorCode() == -2) << password;
    }
}

TEST_F(Database, SecondConnectionNeverRekeysTheFirst)
{
    // Added before the second connection sets its password but saved and loaded afterwards, so a
    // key shared between connections would show.
    addNotes(notes, {L"mine"});
    const std::wstring other = folder.wide("other.fwx");
    ZR_SQLT3_Connection wizard;
    wizard.createDatabase(other, kSchema);
    wizard.initializeArchive(L"someone else's");
    ZRMaxIDDataSet otherCounters{L"t5"};
    ZRSQLObjectDataSet otherNotes(TestNote::runtimeClass());
    otherNotes.initialize(&otherCounters);
    wizard.query(otherNotes, false, L"", true);
    wizard.closeConnection();

    save({&counters, &notes});
    notes.clear();
    connection.query(notes, false, L"", true);
    EXPECT_EQ(L"mine;", titles(notes));
}

TEST_F(Database, DatabasesOnTwoThreadsKeepTheirOwnKeys)
{
    // Everything a round trip uses is local to the call, so the two threads share no connection,
    // counters or collection. Each stores 50 notes titled with its own password and reads them
    // back.
    const auto roundTrip = [](const std::wstring& path, const std::wstring& password) {
        ZR_SQLT3_Connection connection;
        connection.createDatabase(path, kSchema);
        connection.initializeArchive(password);
        ZRMaxIDDataSet counters{L"t5"};
        ZRSQLObjectDataSet records(TestNote::runtimeClass());
        records.initialize(&counters);
        for (int i = 0; i < 50; ++i) {
            TestNote n;
            n.title = password;
            records.set(&n);
        }
        connection.query(counters, true, L"", false);
        connection.query(records, true, L"", false);
        // Drops the objects in memory, so that the titles compared below can only come from the
        // file.
        records.clear();
        const int loaded = connection.query(records, false, L"", true);
        connection.closeConnection();
        // The count is tested first; note 50 is looked up only if all 50 were loaded.
        return loaded == 50 && static_cast<const TestNote*>(records.get(50))->title == password;
    };
    bool otherDone = false;
    // The result comes back through otherDone, which is read only after join, so it needs no lock.
    std::thread other([&] { otherDone = roundTrip(folder.wide("other.fwx"), L"other key"); });
    EXPECT_TRUE(roundTrip(folder.wide("mine.fwx"), L"my key"));
    other.join();
    EXPECT_TRUE(otherDone);
}

TEST_F(Database, FailedSaveRollsBackAndKeepsEveryChangePending)
{
    addNotes(notes, {L"n1", L"n2"});
    save({&counters, &notes});
    TestNote changed = *static_cast<const TestNote*>(notes.get(1));
    changed.title = L"n1 edited";
    notes.set(&changed);
    notes.erase(notes.get(2));
    addNotes(notes, {L"n3"});
    TestTag tag;
    tag.title = L"t1";
    tags.set(&tag);

    // Makes the last of the three collections fail, after counters and notes have been written
    // inside the same transaction.
    connection.query(L"CREATE TRIGGER refuse BEFORE INSERT ON t3 BEGIN SELECT RAISE(ABORT, 'tags refused'); END;");
    const ZRDBException e = failureOf([&] { save({&counters, &notes, &tags}); });
    EXPECT_EQ(L"tags refused", e.message);
    // The low byte of an extended SQLite code is the primary one. RAISE(ABORT) gives
    // SQLITE_CONSTRAINT_TRIGGER, 1811 = 7 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
    EXPECT_EQ(SQLITE_CONSTRAINT, e.getDBErrorCode() & 0xff);
    EXPECT_EQ(2, counters.countItemsToSave()); // the notes' counter advanced, the tags' counter is new
    // One edited, one removed and one new note. The file still has the two rows of the first save,
    // because the rollback undid the insert and the removal.
    EXPECT_EQ(3, notes.countItemsToSave());
    EXPECT_EQ(1, tags.countItemsToSave());
    EXPECT_EQ(2, rowCount(L"t1"));
    EXPECT_EQ(0, rowCount(L"t3"));

    connection.query(L"DROP TRIGGER refuse;");
    save({&counters, &notes, &tags});
    EXPECT_EQ(0, notes.countItemsToSave() + tags.countItemsToSave() + counters.countItemsToSave());

    ZRMaxIDDataSet loadedCounters{L"t5"};
    ZRSQLObjectDataSet loadedNotes(TestNote::runtimeClass()), loadedTags(TestTag::runtimeClass());
    loadedNotes.initialize(&loadedCounters);
    loadedTags.initialize(&loadedCounters);
    connection.query(loadedCounters, false, L"", true);
    connection.query(loadedNotes, false, L"", true);
    connection.query(loadedTags, false, L"", true);
    EXPECT_EQ(L"n1 edited;n3;", titles(loadedNotes));
    EXPECT_EQ(L"t1;", titles(loadedTags));
    EXPECT_EQ(4u, loadedCounters.getCurrentMaxID(L"TestNote"));
    EXPECT_EQ(2u, loadedCounters.getCurrentMaxID(L"TestTag"));
}

TEST_F(Database, SingleObjectLoads)
{
    addNotes(notes, {L"a", L"b"});
    save({&counters, &notes});

    TestNote one;
    // For a single object the last argument is the id of the row to load; 0 is refused as invalid.
    connection.query(&one, false, 2);
    EXPECT_EQ(2, one.getSQLID());
    EXPECT_EQ(ZRSQLObject::STATE_OK_LOADED, one.getState());
    EXPECT_GT(one.chunk.length, 0);

    EXPECT_EQ(L"The object has invalid id.", failureOf([&] { TestNote none; connection.query(&none, false, 0); }).message);
    // A missing row is reported with the code SQLite gives when a statement ends without one,
    // which lets a caller tell it from a database error.
    const ZRDBException missing = failureOf([&] { TestNote none; connection.query(&none, false, 9); });
    EXPECT_EQ(SQLITE_DONE, missing.getDBErrorCode());
}

TEST_F(Database, CountsAndRowQueries)
{
    addNotes(notes, {L"1", L"2", L"3", L"4", L"5", L"6", L"7"});
    save({&counters, &notes});
    EXPECT_EQ(7, connection.countItemsToLoad(notes));

    ZRSQLRowDataSet rows(L"Select count(*) FROM t1");
    connection.query(rows);
    ASSERT_EQ(1u, rows.getRowList().size());
    EXPECT_EQ(1, rows.getRowList().front().getColumnCount());
    EXPECT_EQ(7, rows.getRowList().front().getValueAsInt(L"count(*)"));

    // A row query on a missing table gives no rows instead of an exception, and countItemsToLoad
    // likewise answers 0 once t3 is dropped.
    ZRSQLRowDataSet missing(L"Select count(*) FROM t8");
    connection.query(missing);
    EXPECT_TRUE(missing.isEmpty());
    connection.query(L"DROP TABLE t3;");
    EXPECT_EQ(0, connection.countItemsToLoad(tags));

    // Columns are numbered by name and not by their place in the SELECT: a is index 0 with 7, b is
    // index 1 with 5. Five columns make 4 the last valid index.
    ZRSQLRowDataSet ordered(L"Select 5 AS b, 7 AS a, 'x1' AS c, NULL AS d, '-' AS e");
    connection.query(ordered);
    const ZRSQLRow& row = ordered.getRowList().front();
    EXPECT_EQ(7, row.getValueAsInt(0));
    EXPECT_EQ(5, row.getValueAsInt(1));
    EXPECT_EQ(L"Index 5 is out of range.", failureOf([&] { row.getValueAsInt(5); }).message);
    EXPECT_EQ(L"Cannot convert x1 to integer.", failureOf([&] { row.getValueAsInt(L"c"); }).message);
    // NULL reads as an empty text, which leaves two spaces in the message.
    EXPECT_EQ(L"Cannot convert  to integer.", failureOf([&] { row.getValueAsInt(L"d"); }).message);
    // A sign alone passes the integer test and then fails the conversion.
    try {
        // This error is not caught as a ZRDBException, so failureOf cannot be used and the test
        // catches the other type itself.
        row.getValueAsInt(L"e");
        ADD_FAILURE() << "no exception";
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"ZRNumbers::toInt failed!", e.message);
    }
}

TEST_F(Database, ToolkitDeleteTextRemovesTheRowsTogether)
{
    EXPECT_EQ(L"", ZRDBToolkit::buildDeleteQueries(L"t9", {}));
    EXPECT_EQ(L"DELETE FROM t9 WHERE sql_id = 4;DELETE FROM t9 WHERE sql_id = 9;", ZRDBToolkit::buildDeleteQueries(L"t9", {4, 9}));

    addNotes(notes, {L"1", L"2", L"3"});
    save({&counters, &notes});
    // One call runs both statements of the text; rows 1 and 3 go and row 2 stays.
    connection.query(ZRDBToolkit::buildDeleteQueries(L"t1", {1, 3}));
    notes.clear();
    connection.query(notes, false, L"", true);
    EXPECT_EQ(L"2;", titles(notes));
}

TEST_F(Database, ToolkitSingleObjectStoreAndLoad)
{
    TestTag tag;
    tag.title = L"only";
    EXPECT_TRUE(ZRDBToolkit::updateSingleObject(&tag, true, &counters, &connection));
    EXPECT_EQ(1, tag.getSQLID());
    EXPECT_EQ(ZRSQLObject::STATE_OK, tag.getState());
    // The tag is in STATE_OK after the first store, so nothing is left to write and the answer is
    // false, not an exception.
    EXPECT_FALSE(ZRDBToolkit::updateSingleObject(&tag, true, &counters, &connection));

    TestTag loaded;
    // The object has no id yet; the load finds the only row of the table without one.
    EXPECT_TRUE(ZRDBToolkit::updateSingleObject(&loaded, false, &counters, &connection));
    EXPECT_EQ(L"only", loaded.title);
}

TEST_F(Database, FailedTextQueryRollsBackItsTransaction)
{
    // The first statement is valid and the second is not, so the failure comes with the text's
    // transaction already begun.
    const ZRDBException e = failureOf([&] { connection.query(L"DELETE FROM t1; SELECT * FROM nowhere;"); });
    EXPECT_EQ(L"no such table: nowhere", e.message);
    EXPECT_EQ(SQLITE_ERROR, e.getDBErrorCode());
    connection.beginTransaction(); // no transaction was left open
    connection.endTransaction(false);
}

TEST_F(Database, TransactionsAndTables)
{
    connection.beginTransaction();
    EXPECT_EQ(L"Cannot start transaction.", failureOf([&] { connection.beginTransaction(); }).message);
    connection.endTransaction(true);
    // The commit above has closed the transaction, so there is nothing to end. The message is the
    // same for the rollback asked for with false.
    EXPECT_EQ(L"Commit transaction failed.", failureOf([&] { connection.endTransaction(false); }).message);

    EXPECT_TRUE(connection.tableExists("t1"));
    EXPECT_FALSE(connection.tableExists("t8"));
    // The name has to be compared as a value. Pasted between quotes, its OR part would be true for
    // every entry and the table would seem to exist.
    EXPECT_FALSE(connection.tableExists("t1' OR '1'='1"));
    connection.closeConnection();
    // On a closed connection this only answers false, while the calls below throw, each with its
    // own message.
    EXPECT_FALSE(connection.tableExists("t1"));
    EXPECT_EQ(L"Connection is not opened.", failureOf([&] { connection.beginTransaction(); }).message);
    EXPECT_EQ(L"Database is not open.", failureOf([&] { connection.query(notes, false, L"", true); }).message);
    EXPECT_EQ(L"Database connection is invalid.", failureOf([&] { connection.query(L"SELECT 1;"); }).message);
    EXPECT_EQ(L"Cannot close the database - handle is invalid", failureOf([&] { connection.closeConnection(); }).message);
}

TEST_F(Database, OpeningRules)
{
    EXPECT_EQ(L"Connection is already opened.", failureOf([&] { connection.openConnection(file); }).message);
    EXPECT_EQ(file, connection.getDatabaseFilePath());
    connection.closeConnection();
    EXPECT_EQ(L"", connection.getDatabaseFilePath());

    // Opening does not create a missing file, and a folder is reported as not found too. After
    // either failure the connection stays closed and can be used for the next attempt.
    for (const std::wstring& path : {folder.wide("missing.fwx"), folder.wide()}) {
        EXPECT_EQ(L"File " + path + L" not found", failureOf([&] { connection.openConnection(path); }).message);
        EXPECT_FALSE(connection.isOpen());
    }

    // A file the user may not write opens and reads; the first write says why it fails.
    ASSERT_EQ(::chmod(zrcommon::toUTF8(file).c_str(), 0444), 0);
    // Mode 0444 does not stop a privileged user such as root. Where it does not hold, the insert
    // below would succeed, so the test is skipped.
    const fwktest::PermissionsEnforced enforced;
    if (!enforced.holds())
        GTEST_SKIP() << "file modes do not hold here, not even with the overriding capabilities set aside";
    connection.openConnection(file);
    EXPECT_TRUE(connection.tableExists("t1"));
    const ZRDBException readOnly = failureOf([&] { connection.query(L"INSERT INTO t1(data) VALUES('x');"); });
    EXPECT_EQ(SQLITE_READONLY, readOnly.getDBErrorCode());
    EXPECT_EQ(L"attempt to write a readonly database", readOnly.message);
}

TEST_F(Database, NamesBeyondAsciiOpen)
{
    // Created, closed and opened again by the same wide name, so both calls must arrive at the
    // same file.
    const std::wstring named = folder.wide() + L"/Donn\u00e9es \u4e2d.fwx";
    ZR_SQLT3_Connection other;
    other.createDatabase(named, kSchema);
    other.closeConnection();
    other.openConnection(named);
    EXPECT_TRUE(other.tableExists("t1"));
    other.closeConnection();
}

TEST_F(Database, RelativeAndFileLikeNamesAreFiles)
{
    connection.closeConnection();
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked through an absolute path.
    std::filesystem::current_path(folder.path());
    ZR_SQLT3_Connection uriLike;
    // With SQLite's URI names in force this would mean x.fwx opened read-only. The whole text,
    // prefix and question mark included, must become the name of the file.
    uriLike.createDatabase(L"file:x.fwx?mode=ro", kSchema);
    uriLike.closeConnection();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "file:x.fwx?mode=ro"));
}

namespace {

// Reaches the binding step with a statement of a database whose length limit is small.
struct BindingConnection : ZR_SQLT3_Connection {
    using ZR_SQLT3_Connection::bindValues;
};

} // namespace

TEST(ZR_SQLT3_Connection, ValueTooLargeForSQLiteFailsInsteadOfWritingNull)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr));
    // Values of 32 bytes exceed this limit of 16, so the bind call itself fails. SQLite then
    // leaves the parameter NULL, and running the statement without checking the result would store
    // NULL instead of the data.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 16);
    BindingConnection connection;
    ZR_SQLT3_Connection::PendingWrite blob;
    blob.values.emplace_back(zrcommon::ZRByteBuffer(32));
    ZR_SQLT3_Connection::PendingWrite text;
    text.values.emplace_back(std::string(32, 'x'));
    // Bytes and text are separate kinds of value with bind calls of their own, so both are tried,
    // each on a fresh statement. The connection is never opened; bindValues works on the statement
    // it is given.
    for (const ZR_SQLT3_Connection::PendingWrite* write : {&blob, &text}) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT ?", -1, &statement, nullptr));
        const ZRDBException e = failureOf([&] { connection.bindValues(statement, *write); });
        EXPECT_EQ(SQLITE_TOOBIG, e.getDBErrorCode());
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
}
