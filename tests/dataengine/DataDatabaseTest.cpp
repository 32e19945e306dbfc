/*
 * Takes Data through the life of a database on real SQLite files in a temporary folder: creating,
 * loading, saving, converting and backing up. A test usually writes a file with one Data, opens it
 * with another and runs a load or save on the update worker, whose progress and result arrive as
 * messages at a recording window. The test thread has to pump those messages, or the run never
 * appears to finish. Separate SQLite connections inspect files or damage them on purpose. Where a
 * file must stay untouched, its bytes are read before and after and compared.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "common/UTF8Conversion.h"
#include "dataengine/Data.h"
#include "dataengine/Category.h"
#include "dataengine/DatabaseException.h"
#include "dataengine/File2.h"
#include "dataengine/Image.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"
#include "platform/WindowMessages.h"
#include "tests/dataengine/DatabaseSteps.h"
#include "tests/dataengine/RecordTestDatabase.h"
#include "tests/dataengine/RecordingWindow.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/FileContent.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/Polling.h"
#include "tests/support/TemporaryFolder.h"

namespace dataengine::test {
namespace {

using zrplatform::WM_APP_LOAD_SAVE_PROGRESS;

std::string bytesOf(const std::wstring& path)
{
    return fwktest::contentOf(std::filesystem::path(zrcommon::toUTF8(path)));
}

// Runs SQL on the file with a connection of its own.
void runSql(const std::wstring& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // A failed assertion returns from this helper only; the calling test is marked failed but
    // continues.
    ASSERT_EQ(sqlite3_open(zrcommon::toUTF8(path).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message stays null when the SQL succeeds, and sqlite3_free does nothing with null.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the CREATE statement as SQLite keeps it, with its inner spacing and comments, or an empty
// string when the file cannot be opened or has no such table.
std::string schemaOf(const std::wstring& path, const std::string& table)
{
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open(zrcommon::toUTF8(path).c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = ?", -1, &statement, nullptr);
        // Parameters count from 1, while the result columns read below count from 0.
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    // Runs after a failed open too, because SQLite can hand out a handle even then and it has to
    // be released.
    sqlite3_close(db);
    return text;
}

// Uses the iterator inside the collection itself, so two walks over the same collection cannot be
// nested. The loop ends at the first null, which is also what the cast gives for an object that is
// not an Entity.
std::vector<std::wstring> formNames(Data& data)
{
    std::vector<std::wstring> names;
    EntityDefsDataSet& forms = data.getSerializator().getEntityDefs();
    if (forms.initIterator())
        while (const auto* form = dynamic_cast<const Entity*>(forms.getNextObject()))
            names.push_back(form->name);
    return names;
}

class DataDatabaseTest : public ::testing::Test {
protected:
    // One load or save on the update worker; the result as the posted message gives it.
    int runOnWorker(Data& data, bool store, const std::wstring& path)
    {
        // Several tests run the same Data more than once and so register the window again;
        // resultOf still accepts only one result for each run.
        data.addListener(window.handle(), DATA_EVENT_STORAGE);
        // Without this, the result of an earlier run in the same direction would end the wait
        // below at once.
        window.window.messages.clear();
        // Direction and path are set before the start, as they are the input of the run. Tests
        // pass an empty path to save into the database that is already open.
        data.getUpdateThread().updateStore = store;
        data.getUpdateThread().updatePath = path;
        EXPECT_TRUE(data.startUpdate());
        // The condition is tested again as messages are pumped. If no result comes in time, the
        // expectation fails and -1 is returned, which equals none of the result codes.
        EXPECT_TRUE(fwktest::pumpUntil(window.dispatcher, [&] { return resultOf(store) >= 0; }));
        return resultOf(store);
    }

    // As the shell loads: on the worker, its progress and result reported to the window.
    int openAndLoad(Data& data, const std::wstring& path, const std::wstring& password = std::wstring())
    {
        // A failed opening is returned as it is and no run is started, so a caller sees one number
        // whichever stage refused the file.
        const int opened = openWithPassword(data, path, password);
        return opened != 0 ? opened : runOnWorker(data, false, path);
    }

    // The result of the finished run, -1 while none has arrived; fails when more than one arrived.
    int resultOf(bool store)
    {
        // The low word of wParam is 0xFFFF for a progress report and the result otherwise; the
        // high word is 1 for a save and 0 for a load. A save ending with 24 therefore arrives as
        // 0x00010018, and a load that succeeds as plain 0.
        int result = -1;
        int count = 0;
        for (const Message& m : window.window.of(WM_APP_LOAD_SAVE_PROGRESS))
            if ((m.wParam & 0xFFFF) != 0xFFFF) {
                EXPECT_EQ(m.wParam >> 16, store ? 1u : 0u);
                EXPECT_EQ(m.lParam, 0);
                result = static_cast<int>(m.wParam & 0xFFFF);
                ++count;
            }
        // This function is called repeatedly while waiting, so a duplicate result is noticed only
        // if it has arrived by the last call.
        EXPECT_LE(count, 1);
        return result;
    }

    // A new database file with two forms, written by a temporary Data as the wizard does.
    std::wstring createDatabase(const std::wstring& password = std::wstring())
    {
        // The name is fixed, so a test that needs several files copies this one under other names.
        const std::wstring path = folder.wide("Notes.fwx");
        // Data(true) starts without the default forms that Data(false) brings, so the file holds
        // just the two added here.
        Data writer(true);
        if (!password.empty())
            writer.setPassword(password);
        for (const wchar_t* name : {L"Contact", L"Note"}) {
            Entity form = makeForm(name);
            writer.getSerializator().getEntityDefs().set(&form);
        }
        // Saves on a Data that has opened no file, which makes the file at this path. The result
        // comes back directly, without a window. This cannot be an ASSERT, which does not compile
        // in a function that returns a value.
        EXPECT_EQ(writer.runUpdate(true, path), 0);
        return path;
    }

    // Members are destroyed in reverse order, so the folder goes last, after the window and the
    // services.
    fwktest::TemporaryFolder folder;
    RecordingWindowOnThisThread window;
    TestServices services;
};

TEST_F(DataDatabaseTest, ANewDatabaseFileHasTheNineTablesAsWritten)
{
    const std::wstring path = createDatabase();
    // The line break before the closing parenthesis is needed: the SQL comment runs to the end of
    // its line and would otherwise swallow the parenthesis. The comparison is exact, so even a
    // changed space in the statement fails here.
    EXPECT_EQ(schemaOf(path, "t1"), "CREATE TABLE t1 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR --name of this "
                                    "column MUST be the same as in entitydefs table \n)");
    EXPECT_EQ(schemaOf(path, "t2"), "CREATE TABLE t2 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR     )");
    EXPECT_EQ(schemaOf(path, "t5"), "CREATE TABLE t5 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR )");
    EXPECT_EQ(schemaOf(path, "t8"), "CREATE TABLE t8 (   sql_id INTEGER PRIMARY KEY,   data BLOB,   type INTEGER )");
    EXPECT_EQ(schemaOf(path, "t9"), "CREATE TABLE t9 (   sql_id INTEGER PRIMARY KEY,   data BLOB,   data2 BLOB )");
    // No file is left beside it from writing it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(DataDatabaseTest, TheHeaderAfterTheFirstSaveIsTheOneTheFileHolds)
{
    Data data(true);
    // Before the first save no version is known, and both numbers read as -1. The save has to
    // update the header in memory as well as the one in the file, without a reload.
    EXPECT_EQ(data.getSerializator().getFileHeader().getFileVersionText(), L"-1.-1");
    ASSERT_EQ(data.runUpdate(true, folder.wide("New.fwx")), 0);
    EXPECT_EQ(data.getSerializator().getFileHeader().getFileVersionText(), L"4.0");
}

TEST_F(DataDatabaseTest, CreatedDatabaseReopensWithItsPasswordAndContent)
{
    // The letter outside ASCII makes the password depend on its text encoding, which has to be the
    // same for writing and reading.
    const std::wstring path = createDatabase(L"s\u00e9same");
    Data data(true);
    // The same Data is used again right after the refusal, so a wrong password must leave it able
    // to open the file.
    EXPECT_EQ(openAndLoad(data, path, L"wrong"), 11);
    ASSERT_EQ(openAndLoad(data, path, L"s\u00e9same"), 0);

    EXPECT_TRUE(data.isOpen());
    EXPECT_EQ(data.getFilePath(), path);
    EXPECT_EQ(formNames(data), (std::vector<std::wstring>{L"Contact", L"Note"}));
    const FileHeader& header = data.getSerializator().getFileHeader();
    EXPECT_EQ(header.getFileVersionText(), L"4.0");
    const Properties properties = *data.getProperties();
    EXPECT_TRUE(properties.hasCreationDateAndGuid());
    // Filling the collections from the file must not count as a change by the user.
    EXPECT_FALSE(data.isModified());

    // The progress of the load: sent reports in rising order ending at 100 %, then the one posted result.
    const auto progress = window.window.of(WM_APP_LOAD_SAVE_PROGRESS);
    ASSERT_GE(progress.size(), 2u);
    // The percentage is in the high word of lParam. The last entry is the result, so the one
    // before it is the final report, and its low word has to be zero.
    EXPECT_EQ(progress[progress.size() - 2].lParam, 100 << 16);
    EXPECT_EQ(progress.back().wParam, 0u);
}

// Returns copies, so the forms can still be compared after the collection they came from has
// changed.
std::vector<Entity> formsOf(Data& data)
{
    std::vector<Entity> forms;
    EntityDefsDataSet& definitions = data.getSerializator().getEntityDefs();
    if (definitions.initIterator())
        while (const auto* form = dynamic_cast<const Entity*>(definitions.getNextObject()))
            forms.push_back(*form);
    return forms;
}

TEST_F(DataDatabaseTest, ADatabaseMadeFromNothingHasTheDefaultFormsUnderTheirCategories)
{
    const std::wstring path = folder.wide("New.fwx");
    Data writer(false);
    const std::vector<Entity> made = formsOf(writer);
    // Forms are matched by position, so the order of this table is part of what is checked.
    struct Expected {
        const wchar_t* name;
        size_t fieldCount;
        const wchar_t* category;
    };
    const Expected expected[] = {{L"Contact", 20, L"Contacts"}, {L"Account", 8, L"Accounts"}, {L"Alarm", 4, L"Alarms"},
                                 {L"Note", 4, L"Notes"},        {L"Link", 6, L"Links"}};
    // Stops the test on a different count, since the loop uses the index of one list for both.
    ASSERT_EQ(made.size(), std::size(expected));
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].name);
        EXPECT_EQ(made[i].name, expected[i].name);
        EXPECT_EQ(made[i].fields.size(), expected[i].fieldCount);
        const Category category =
            writer.getSerializator().getCategories().findByNamePath({L"Personal", expected[i].category});
        // An empty mask on both sides would satisfy the next comparison, so the category has to be
        // found first.
        EXPECT_TRUE(category.getValue().any());
        EXPECT_EQ(made[i].default_cats_mask, category.getValue());
    }
    const Entity& contact = made[0];
    const Field& label = contact.fields.at(0);
    EXPECT_EQ(label.name(), L"Name/Company:");
    EXPECT_EQ(label.rep(), REP_LABEL);
    EXPECT_EQ(label.pos(), (RECT{11, 51, 100, 64}));
    const Field& name = contact.fields.at(1);
    EXPECT_EQ(name.rep(), REP_EDITBOX);
    EXPECT_EQ(name.style(), STYLE_DESCRIPTION | STYLE_REQUIRED);
    const Field& birthDate = contact.fields.at(19);
    EXPECT_EQ(birthDate.name(), L"Birth date");
    EXPECT_EQ(birthDate.type(), TYPE_ALARM);
    EXPECT_EQ(birthDate.rep(), REP_ALARM);
    // The four numbers are left, top, right and bottom, which makes this field 200 wide and 80
    // high.
    EXPECT_EQ(birthDate.pos(), (RECT{380, 74, 580, 154}));
    const Field& description = made[4].fields.at(5);
    EXPECT_EQ(description.name(), L"Description");
    EXPECT_EQ(description.style(), STYLE_MULTILINE);

    ASSERT_EQ(writer.runUpdate(true, path), 0);
    Data reader(true);
    ASSERT_EQ(openAndLoad(reader, path), 0);
    // Compares whole forms, in order, so the default forms must survive the save and the load
    // without any difference.
    EXPECT_EQ(formsOf(reader), made);
}

TEST_F(DataDatabaseTest, ItemsOfEveryFieldKindCategoriesPicturesAndFilesComeBackEqual)
{
    const std::wstring path = folder.wide("Everything.fwx");
    // The 8 bytes of the PNG signature and 14 of text make the 22 given. There is no real image
    // behind the signature, so the test depends on the bytes being kept as they are and not on
    // decoding them.
    const std::wstring picturePath = folder.writeFile("photo.png", std::string("\x89PNG\r\n\x1a\n-picture-bytes", 22));
    const std::wstring attachmentPath = folder.writeFile("notes.txt", "attached text");

    Data writer(false);
    writer.setPassword(L"pw");
    DBSerializator& sets = writer.getSerializator();
    Entity form;
    ASSERT_TRUE(form.fromXML(zrplatform::XMLNode::parseString(enginetest::readTestData("form_every_field.xml"))));
    // The item below carries the same number, which is how it finds its form.
    form.defid = 12;
    sets.getEntityDefs().set(&form);
    const Category work = sets.getCategories().addRootCategory(L"Work", 0);
    ASSERT_TRUE(work.isValid());
    UserEntity item;
    item.defid = 12;
    {
        const DatabaseScope scope(*writer.getConnection());
        item.updateFromDefinition(form, true);
    }
    item.id = 7;
    item.cats_mask = work.getValue();
    sets.getUserDataSet().set(&item);
    Image picture;
    ASSERT_TRUE(picture.loadFromFile(picturePath));
    // The returned ids are the only way to ask for the picture and the file after the reload, as a
    // load does not bring them in.
    const int pictureId = writer.storeImage(picture);
    File2 attachment(1);
    ASSERT_EQ(attachment.loadFromFile(attachmentPath), 0);
    const int fileId = writer.storeFile(attachment);
    ASSERT_EQ(writer.runUpdate(true, path), 0);

    Data reader(true);
    ASSERT_EQ(openAndLoad(reader, path, L"pw"), 0);
    DBSerializator& loaded = reader.getSerializator();
    ASSERT_NE(loaded.getEntityDefs().findByDefId(12), nullptr);
    // The comparison is with the objects the writer holds, not with the local form and item, so
    // whatever changed when they were stored counts on both sides.
    EXPECT_TRUE(*loaded.getEntityDefs().findByDefId(12) == *sets.getEntityDefs().findByDefId(12));
    const UserEntity* readItem = loaded.getUserDataSet().findById(7);
    ASSERT_NE(readItem, nullptr);
    EXPECT_TRUE(*readItem == *sets.getUserDataSet().findById(7));
    EXPECT_EQ(loaded.getCategories().findByMask(work.getValue()).getName(), L"Work");
    EXPECT_EQ(loaded.getCategories().getAllCategories().size(), sets.getCategories().getAllCategories().size());
    EXPECT_EQ(loaded.getResourceItemSet().size(), sets.getResourceItemSet().size());

    // Pictures and files stay in the file until they are asked for.
    EXPECT_EQ(loaded.getImages().size(), 0);
    loaded.loadImages({pictureId});
    loaded.loadFiles({fileId});
    EXPECT_EQ(loaded.getImages().size(), 1);
    Image readPicture;
    ASSERT_TRUE(loaded.getImages().get(pictureId, &readPicture));
    // The size is passed explicitly because the data is binary and may contain zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(readPicture.getData()), readPicture.getSize()),
              bytesOf(picturePath));
    File2 readFile(1);
    // Presence is all that is checked in the set. The bytes take two more steps: queryObject fills
    // readFile for the id, and initialize then fills content from it.
    ASSERT_NE(loaded.getFiles().get(fileId), nullptr);
    loaded.queryObject(readFile, false, fileId);
    File2 content(1);
    {
        const DatabaseScope scope(*reader.getConnection());
        ASSERT_TRUE(content.initialize(&readFile));
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.getData()), content.getSize()), "attached text");
}

// The items of a database loaded with the given number of loader threads, in collection order; or the
// text of the failure that ended the load.
struct LoadOutcome {
    std::vector<UserEntity> items;
    std::wstring failure;
    int progressReports = 0;
};

LoadOutcome loadWithThreads(const std::wstring& path, unsigned threads)
{
    LoadOutcome outcome;
    // Calls the serializer directly instead of going through the update worker, so that the
    // exception itself can be caught and its text compared. Key, thread count and listener are all
    // in place before serialize starts.
    Data data(true);
    EXPECT_EQ(data.openDatabase(path, false), 0);
    data.getConnection()->initializeArchive(L"pw");
    data.getConnection()->setLoadThreads(threads);
    struct Counter : zrdb::ZR_SQLT3_Connection_Listener {
        void onConnectionProgress(int) override { ++reports; }
        int reports = 0;
    } counter;
    data.getConnection()->addListener(&counter);
    try {
        data.getSerializator().serialize(false);
    } catch (const zrcommon::ZRException& e) {
        outcome.failure = e.message;
    }
    // The counter is declared after data and so is destroyed before it; left registered, it would
    // be a dangling listener while data is torn down.
    data.getConnection()->removeListener(&counter);
    outcome.progressReports = counter.reports;
    // Read after a failure as well, so a test can check that a broken load left no items behind.
    UserDataSet& items = data.getSerializator().getUserDataSet();
    if (items.initIterator())
        while (const auto* item = dynamic_cast<const UserEntity*>(items.getNextObject()))
            outcome.items.push_back(*item);
    return outcome;
}

TEST_F(DataDatabaseTest, ALoadSpreadOverThreadsGivesWhatALoadOnOneThreadGives)
{
    const std::wstring path = folder.wide("Many.fwx");
    {
        // The block ends the writer before the file is loaded, so no connection of its own is left
        // on it.
        Data writer(true);
        writer.setPassword(L"pw");
        Entity form = makeForm(L"Note");
        form.defid = 5;
        writer.getSerializator().getEntityDefs().set(&form);
        const DatabaseScope scope(*writer.getConnection());
        for (int i = 0; i < 3000; ++i) {
            UserEntity item;
            item.defid = 5;
            item.updateFromDefinition(form, false);
            item.id = 100 + i;
            // Gives each item a different text in its last field, so items that changed places
            // between threads would not compare equal.
            item.fields.rbegin()->second.value = L"item " + std::to_wstring(i);
            writer.getSerializator().getUserDataSet().set(&item);
        }
        ASSERT_EQ(writer.runUpdate(true, path), 0);
    }
    // The load on one thread is the reference for everything the load on eight has to give.
    const LoadOutcome one = loadWithThreads(path, 1);
    const LoadOutcome many = loadWithThreads(path, 8);
    EXPECT_TRUE(one.failure.empty());
    ASSERT_EQ(one.items.size(), 3000u);
    ASSERT_EQ(many.items.size(), one.items.size());
    for (size_t i = 0; i < one.items.size(); ++i) {
        // Equal row ids at equal positions show that the order of the collection does not depend
        // on which thread finished first.
        EXPECT_EQ(many.items[i].getSQLID(), one.items[i].getSQLID());
        EXPECT_TRUE(many.items[i] == one.items[i]) << i;
    }
    EXPECT_EQ(many.progressReports, one.progressReports);

    // Two damaged records: both loads stop at the first with the same failure, having reported the same rows.
    runSql(path, "UPDATE t1 SET data = x'00112233445566778899' WHERE sql_id IN "
                 "((SELECT min(sql_id) + 1700 FROM t1), (SELECT min(sql_id) + 2500 FROM t1));");
    const LoadOutcome damagedOne = loadWithThreads(path, 1);
    const LoadOutcome damagedMany = loadWithThreads(path, 8);
    EXPECT_FALSE(damagedOne.failure.empty());
    EXPECT_EQ(damagedMany.failure, damagedOne.failure);
    EXPECT_EQ(damagedMany.progressReports, damagedOne.progressReports);
    EXPECT_TRUE(damagedMany.items.empty());
}

// A save takes its items a slice at a time; its progress counts on across the slices instead of starting again.
TEST_F(DataDatabaseTest, ASaveOfManyItemsReportsItsProgressStepByStep)
{
    const std::wstring path = createDatabase();
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path), 0);
    // A copy, so it does not depend on the collection while items are being added.
    const Entity form = formsOf(data).front();
    {
        const DatabaseScope scope(*data.getConnection());
        for (int i = 0; i < 3000; ++i) {
            UserEntity item;
            item.defid = form.defid;
            item.updateFromDefinition(form, false);
            item.id = 100 + i;
            data.getSerializator().getUserDataSet().set(&item);
        }
    }
    ASSERT_EQ(runOnWorker(data, true, path), 0);
    std::vector<int> percentages;
    for (const Message& m : window.window.of(WM_APP_LOAD_SAVE_PROGRESS))
        if ((m.wParam & 0xFFFF) == LOAD_SAVE_PROGRESS_REPORT)
            percentages.push_back(static_cast<int>(m.lParam >> 16));
    ASSERT_FALSE(percentages.empty());
    EXPECT_EQ(percentages.back(), 100);
    // A rise from 40 to 45 points passes and one from 40 to 46 fails, so a save that reports only
    // at its start and end is caught.
    for (size_t i = 1; i < percentages.size(); ++i)
        EXPECT_LE(percentages[i] - percentages[i - 1], 5) << "from " << percentages[i - 1];
}

TEST_F(DataDatabaseTest, LoadWithAWrongKeyFailsClosedAndWritesNothing)
{
    const std::wstring path = createDatabase(L"right");
    const std::string before = bytesOf(path);
    Data data(true);
    // Opening succeeds without the password, so the wrong key shows only when the load reads the
    // records.
    ASSERT_EQ(data.openDatabase(path, false), 0);
    data.setPassword(L"wrong");
    EXPECT_EQ(runOnWorker(data, false, path), 11);
    EXPECT_FALSE(data.isOpen());
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(DataDatabaseTest, AFailedSaveKeepsEveryChangeAndTheNextSaveWritesThem)
{
    const std::wstring path = createDatabase();
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path), 0);
    // Every insert into t4 now aborts. The reading part of a save is not affected, so the failure
    // comes in the middle of writing.
    runSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON t4 BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    Entity form = makeForm(L"Account");
    data.getSerializator().getEntityDefs().set(&form);
    // A changed property joins the new form, so two kinds of pending change have to outlive the
    // failed save.
    Properties properties = *data.getProperties();
    properties.csv_separator = L';';
    data.setProperties(properties);

    EXPECT_EQ(runOnWorker(data, true, std::wstring()), 24);
    EXPECT_TRUE(data.isOpen());
    EXPECT_TRUE(data.isModified());

    // No edit is repeated between the two saves: what the second one writes can only be what the
    // first left pending.
    runSql(path, "DROP TRIGGER refuse;");
    EXPECT_EQ(runOnWorker(data, true, std::wstring()), 0);
    EXPECT_FALSE(data.isModified());

    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened, path), 0);
    EXPECT_EQ(formNames(reopened), (std::vector<std::wstring>{L"Contact", L"Note", L"Account"}));
    EXPECT_EQ(reopened.getProperties()->csv_separator, L';');
}

TEST_F(DataDatabaseTest, AFileOrFolderThatMayNotBeWrittenLoadsAndItsSaveFailsKeepingEveryChange)
{
    const std::wstring path = createDatabase();
    // An older layout, without the tables of pictures and files, which a load adds when it can.
    const std::wstring older = folder.wide("Older.fwx");
    std::filesystem::copy_file(folder.path() / "Notes.fwx", folder.path() / "Older.fwx");
    runSql(older, "DROP TABLE t8; DROP TABLE t9;");
    // The copy in this folder keeps a writable mode, but SQLite cannot create its journal beside
    // it, so a save fails for a different reason than with the two read-only files.
    std::filesystem::create_directory(folder.path() / "locked");
    const std::wstring inLockedFolder = folder.wide("locked/Notes.fwx");
    std::filesystem::copy_file(folder.path() / "Notes.fwx", folder.path() / "locked/Notes.fwx");
    for (const std::wstring& file : {path, older})
        ASSERT_EQ(::chmod(zrcommon::toUTF8(file).c_str(), 0444), 0);
    ASSERT_EQ(::chmod((folder.path() / "locked").c_str(), 0555), 0);

    for (const std::wstring& file : {path, older, inLockedFolder}) {
        SCOPED_TRACE(zrcommon::toUTF8(file));
        // Read before the permissions are enforced and before the file is opened, as the reference
        // for the check at the end of the pass.
        const std::string before = bytesOf(file);
        // Lives until the end of the pass. It is declared before data, so data is closed and
        // destroyed while the modes still hold.
        const fwktest::PermissionsEnforced enforced;
        if (!enforced.holds())
            GTEST_SKIP() << "file modes do not hold here, not even with the overriding capabilities set aside";
        Data data(true);
        // For the older layout this means that failing to add the two tables must not make the
        // load fail.
        ASSERT_EQ(openAndLoad(data, file), 0);
        EXPECT_EQ(formNames(data), (std::vector<std::wstring>{L"Contact", L"Note"}));
        Entity form = makeForm(L"Account");
        data.getSerializator().getEntityDefs().set(&form);

        EXPECT_EQ(runOnWorker(data, true, std::wstring()), 24);
        EXPECT_TRUE(data.isOpen());
        EXPECT_TRUE(data.isModified());
        // The form that could not be saved is still in memory, after the two that came from the
        // file.
        EXPECT_EQ(formNames(data), (std::vector<std::wstring>{L"Contact", L"Note", L"Account"}));
        // Closing comes before the comparison, so anything written on closing would be noticed
        // too.
        data.closeDatabase();
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_FALSE(std::filesystem::exists(zrcommon::toUTF8(file) + "-journal"));
    }
}

TEST_F(DataDatabaseTest, EditsMadeWhileASaveRunsStayPendingForTheNextSave)
{
    const std::wstring path = createDatabase();
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path), 0);
    const Entity form = data.getEntityDefByName(L"Note");
    std::vector<int> ids;
    // An id of -1 stores a new item. The ids run from 0 to 100, so the last one is left out of the
    // second round of edits below.
    for (int i = 0; i < 101; ++i)
        ids.push_back(storeTitle(data, form, -1, L"first " + std::to_wstring(i)));
    ASSERT_EQ(runOnWorker(data, true, std::wstring()), 0);

    // The first hundred change before the save; halfway through it the first (written already) and the
    // last (unchanged when the save listed what to write) change again.
    for (int i = 0; i < 100; ++i)
        storeTitle(data, form, ids[i], L"second " + std::to_wstring(i));
    bool edited = false;
    // Called while messages are handled on this thread, with the save still under way. The flag
    // limits the edits to one report, since later reports also satisfy the limit of 50.
    window.window.onMessage = [&](const Message& m) {
        if (m.message == WM_APP_LOAD_SAVE_PROGRESS && (m.wParam & 0xFFFF) == 0xFFFF && (m.lParam >> 16) >= 50
            && !edited) {
            edited = true;
            storeTitle(data, form, ids[0], L"during");
            storeTitle(data, form, ids[100], L"during");
        }
    };
    ASSERT_EQ(runOnWorker(data, true, std::wstring()), 0);
    // The callback refers to locals of this test, while the window belongs to the fixture and
    // outlives them.
    window.window.onMessage = nullptr;
    // Without this the test could pass on a save that never reported between its half and its end.
    ASSERT_TRUE(edited);
    // Exactly the two items edited during the run are left. Marking everything as saved at the end
    // of the run would give 0 and lose both edits.
    EXPECT_EQ(data.getSerializator().countItemsToSave(), 2);

    ASSERT_EQ(runOnWorker(data, true, std::wstring()), 0);
    EXPECT_FALSE(data.isModified());
    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened, path), 0);
    EXPECT_EQ(reopened.getUserItem(ids[0]).fields.at(TITLE_FIELD).value, L"during");
    // This item was changed only before the save, so it shows that the second round was written.
    EXPECT_EQ(reopened.getUserItem(ids[1]).fields.at(TITLE_FIELD).value, L"second 1");
    EXPECT_EQ(reopened.getUserItem(ids[100]).fields.at(TITLE_FIELD).value, L"during");
}

TEST_F(DataDatabaseTest, ANewPasswordRewritesEveryRecordInTheSameSave)
{
    const std::wstring path = createDatabase(L"old");
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path, L"old"), 0);
    data.setPassword(L"new");
    data.setProperties(*data.getProperties(), true);
    EXPECT_EQ(runOnWorker(data, true, std::wstring()), 0);

    // One record still under the old key would make the load with the new password fail, so a
    // result of 0 covers them all.
    Data reopened(true);
    EXPECT_EQ(openAndLoad(reopened, path, L"old"), 11);
    ASSERT_EQ(openAndLoad(reopened, path, L"new"), 0);
    EXPECT_EQ(formNames(reopened), (std::vector<std::wstring>{L"Contact", L"Note"}));
}

TEST_F(DataDatabaseTest, TheResultHandlerCanStartTheNextRunAtOnce)
{
    const std::wstring path = createDatabase();
    Data data(true);
    ASSERT_EQ(data.openDatabase(path, false), 0);
    data.addListener(window.handle(), DATA_EVENT_STORAGE);
    int results = 0;
    bool restarted = false;
    // Starts a save from inside the handler of the load's result. The worker must by then count as
    // finished, or startUpdate would refuse.
    window.window.onMessage = [&](const Message& m) {
        if (m.message != WM_APP_LOAD_SAVE_PROGRESS || (m.wParam & 0xFFFF) == 0xFFFF)
            return;
        // Only the first result starts another run; otherwise each run would start the next
        // without end.
        if (++results == 1) {
            // Only the direction changes; the path set for the first run is used again.
            data.getUpdateThread().updateStore = true;
            restarted = data.startUpdate();
        }
    };
    data.getUpdateThread().updatePath = path;
    ASSERT_TRUE(data.startUpdate());
    EXPECT_TRUE(fwktest::pumpUntil(window.dispatcher, [&] { return results == 2; }));
    EXPECT_TRUE(restarted);
}

TEST_F(DataDatabaseTest, BadFilesGiveTheirResultAndAreLeftAsTheyWere)
{
    const std::wstring good = createDatabase();
    const std::wstring damaged = folder.wide("damaged.fwx");
    std::filesystem::copy_file(folder.path() / "Notes.fwx", folder.path() / "damaged.fwx");
    // Touches one record of t4 and leaves t2 intact, so the file still opens and the damage shows
    // on loading.
    runSql(damaged, "UPDATE t4 SET data = x'0102030405' WHERE sql_id = (SELECT min(sql_id) FROM t4);");
    const std::wstring noHeaderRow = folder.wide("empty-t2.fwx");
    std::filesystem::copy_file(folder.path() / "Notes.fwx", folder.path() / "empty-t2.fwx");
    runSql(noHeaderRow, "DELETE FROM t2;");
    const std::wstring cutHeader = folder.wide("cut-t2.fwx");
    std::filesystem::copy_file(folder.path() / "Notes.fwx", folder.path() / "cut-t2.fwx");
    runSql(cutHeader, "UPDATE t2 SET data = x'0102';");
    const std::wstring foreignSqlite = folder.wide("foreign.fwx");
    // A valid SQLite file that has none of the expected tables.
    runSql(foreignSqlite, "CREATE TABLE other (x); INSERT INTO other VALUES (1);");
    // The first 100 bytes are the length of the SQLite file header, so the file begins correctly
    // and then ends.
    const std::wstring truncated = folder.writeFile("truncated.fwx", bytesOf(good).substr(0, 100));
    const std::wstring foreignHeader = folder.writeFile("foreign-header.fwx", std::string(4096, 'x'));
    // A date mask longer than any mask: every date of every item would be cached as a text as long.
    const std::wstring longMask = folder.wide("long-mask.fwx");
    {
        Data writer(true);
        Properties properties = *writer.getProperties();
        // Needed for the mask to matter, since the system format would otherwise be used in its
        // place.
        properties.use_system_datetime_format = false;
        properties.date_mask = std::wstring(100000, L'Y');
        writer.setProperties(properties);
        ASSERT_EQ(writer.runUpdate(true, longMask), 0);
    }

    // The first number is the result of opening, the second that of the load, with -1 where
    // opening already fails and no load is run. Damage to t2 is found on opening: 5 when its row
    // is gone, 4 when the row is too short. Damage to t4 and the long mask are found by the load.
    const struct {
        std::wstring path;
        int open;
        int load;
    } cases[] = {
        {folder.wide("missing.fwx"), 1, -1},
        {truncated, 4, -1},
        {foreignHeader, 24, -1},
        {foreignSqlite, 24, -1},
        {noHeaderRow, 5, -1},
        {cutHeader, 4, -1},
        {damaged, 0, 24},
        {longMask, 0, 24},
    };
    for (const auto& c : cases) {
        const std::string before = bytesOf(c.path);
        // A new Data for each file, so no case depends on what the one before left behind.
        Data data(true);
        EXPECT_EQ(data.openDatabase(c.path, false), c.open) << zrcommon::toUTF8(c.path);
        if (c.load >= 0) {
            EXPECT_EQ(runOnWorker(data, false, c.path), c.load);
            EXPECT_FALSE(data.isOpen());
        }
        data.closeDatabase();
        EXPECT_EQ(bytesOf(c.path), before) << zrcommon::toUTF8(c.path);
    }
}

TEST_F(DataDatabaseTest, ADatabaseLockedByAnotherWriterCannotBeLoaded)
{
    const std::wstring path = createDatabase();
    const std::string before = bytesOf(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(zrcommon::toUTF8(path).c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so even
    // opening fails. The file itself is not changed by it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    Data data(true);
    EXPECT_EQ(data.openDatabase(path, false), 24);
    EXPECT_FALSE(data.isOpen());

    // The lock has to be gone before the file is compared, and the rollback ends it without
    // writing anything.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(DataDatabaseTest, OpeningTwoFilesAtOnceIsRefusedAndClosingTwiceIsHarmless)
{
    const std::wstring path = createDatabase();
    const std::wstring second = folder.wide("Second.fwx");
    std::filesystem::copy_file(folder.path() / "Notes.fwx", folder.path() / "Second.fwx");
    Data data(true);
    ASSERT_EQ(data.openDatabase(path, false), 0);
    // Opening a second file is a mistake in the calling code, so it throws instead of returning a
    // result code like a bad file does.
    EXPECT_THROW(data.openDatabase(second, true), zrcommon::ZRException);
    data.closeDatabase();
    data.closeDatabase();
    EXPECT_FALSE(data.isOpen());
    EXPECT_TRUE(data.getFilePath().empty());
}

TEST_F(DataDatabaseTest, TheDesignersHistorySurvivesClosingAndOpeningDatabases)
{
    const std::wstring path = createDatabase();
    Data data(true);
    Entity first(L"First");
    Entity second(L"Second");
    // After reset the history stands at First, and push moves it to Second, so one undo has to
    // give First again.
    data.getUndoHistory().reset(first);
    data.getUndoHistory().push(second);
    // No database is open yet, so this also covers a close that has nothing to close.
    data.closeDatabase();
    ASSERT_EQ(data.openDatabase(path, false), 0);
    data.closeDatabase();
    ASSERT_TRUE(data.getUndoHistory().canUndo());
    EXPECT_EQ(L"First", data.getUndoHistory().undo().name);
}

TEST_F(DataDatabaseTest, ConversionNeedsAClosedConnectionAndLeavesNothingWhenItFails)
{
    const std::wstring path = createDatabase();
    Data data(true);
    ASSERT_EQ(data.openDatabase(path, false), 0);
    // The refusal must come before the target is created, as the next check shows.
    EXPECT_THROW(data.convertToDatabase(folder.wide("other.fwx")), zrcommon::ZRException);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "other.fwx"));

    Data writer(true);
    // The folder in the path does not exist; the save reports 17 and does not create it.
    EXPECT_EQ(writer.runUpdate(true, folder.wide("no-such-folder/New.fwx")), 17);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no-such-folder"));
    EXPECT_TRUE(writer.isModified());
}

TEST_F(DataDatabaseTest, ATemplateIsMadeCheckedRefusedAsADatabaseAndInitialized)
{
    const std::wstring path = createDatabase();
    Data data(true);
    EXPECT_EQ(data.checkTemplate(path), 2); // a database is no template
    // Changes the file in place: the same path is no template before this call and is one after
    // it.
    EXPECT_EQ(data.makeTemplate(path), 0);
    EXPECT_EQ(data.checkTemplate(path), 0);
    EXPECT_FALSE(data.isOpen());

    // Opening accepts a template; only the load refuses it, with 20, and closes the connection.
    ASSERT_EQ(data.openDatabase(path, false), 0);
    EXPECT_EQ(runOnWorker(data, false, path), 20);
    EXPECT_FALSE(data.isOpen());

    EXPECT_EQ(data.initializeFromTemplate(path), 0);
    // The first call turned the template into a database, so a second one finds nothing to
    // initialize.
    EXPECT_EQ(data.initializeFromTemplate(path), 20);
    EXPECT_EQ(openAndLoad(data, path), 0);
    const std::wstring guid = data.getProperties()->database_guid;
    // A GUID in braces has 32 digits, 4 hyphens and 2 braces, which makes 38 characters.
    EXPECT_EQ(guid.size(), 38u);
    EXPECT_EQ(guid.front(), L'{');
}

TEST_F(DataDatabaseTest, ADatabaseWithAPasswordIsNoTemplate)
{
    const std::wstring path = createDatabase(L"secret");
    Data data(true);
    EXPECT_EQ(data.checkTemplate(path), 2);
    // Refused with the same number as the check, since a template has to open without a password.
    EXPECT_EQ(data.makeTemplate(path), 2);
    EXPECT_FALSE(data.isOpen());
}

TEST_F(DataDatabaseTest, BackupsKeepTheThreeNewestOfThisDatabase)
{
    const std::wstring path = createDatabase();
    Data data(true);
    services.settings.make_backup_copies_of_db = true;
    const char* earlier[] = {"Notes_200931_070401.bak", "Notes_200932_070402.bak", "Notes_200933_070403.bak",
                             "Notes_200934_070404.bak", "Notes_200935_070405.bak"};
    // Near misses that must survive: a longer base name, an extra part before the numbers, and a
    // different extension.
    const char* others[] = {"Notes2_200931_070401.bak", "Notes_x_200931_070401.bak", "Notes_200931_070401.txt"};
    // Times rise by a minute in the order of the names and all lie hours back, so the new backup
    // is clearly the newest and name and time agree on the order.
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(10);
    for (const char* name : earlier) {
        folder.writeFile(name, "old");
        std::filesystem::last_write_time(folder.path() / name, when += std::chrono::minutes(1));
    }
    for (const char* name : others)
        folder.writeFile(name, "other");

    const std::wstring backup = data.createBackup(path);
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(bytesOf(backup), bytesOf(path));
    // Of the five earlier copies the two oldest go. The three newest stay beside the one just
    // made, which leaves four.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / earlier[0]));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / earlier[1]));
    for (const char* name : {earlier[2], earlier[3], earlier[4]})
        EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;

    // With the setting off no copy is made, and the empty path tells the caller so.
    services.settings.make_backup_copies_of_db = false;
    EXPECT_TRUE(data.createBackup(path).empty());
}

} // namespace
} // namespace dataengine::test
