// Saves on one thread while another keeps editing items, as the user does between a save's progress
// messages: run under the thread sanitizer (./test.sh --tsan) this shows that a save touches the collections
// only under the mutex, and every edit ends up in the file.
#include "dataengine/Data.h"
#include "dataengine/File2.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "tests/dataengine/DatabaseSteps.h"
#include "tests/dataengine/RecordingWindow.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <thread>

namespace dataengine::test {
namespace {

// Gives -1 when the file cannot be opened or the query fails, so an error is never taken for an
// empty table. After a failed prepare the statement is null, which sqlite3_step answers with an
// error and sqlite3_finalize ignores.
int rowsOf(const std::wstring& path, const char* table)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open(zrcommon::toUTF8(path).c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // Also needed after a failed open, because SQLite usually hands out a handle then too.
    sqlite3_close(db);
    return count;
}

TEST(SaveThreadTest, ItemsEditedFromAnotherThreadDuringSavesAreAllWritten)
{
    TestServices services;
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Notes.fwx");
    {
        // Writes a file that holds just the form. The block ends the writer's life before a second
        // Data opens the same path.
        Data writer(true);
        Entity form = makeForm(L"Note");
        writer.getSerializator().getEntityDefs().set(&form);
        ASSERT_EQ(writer.runUpdate(true, path), 0);
    }
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path), 0);
    const Entity form = data.getEntityDefByName(L"Note");
    std::vector<int> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back(storeTitle(data, form, -1, L"first"));

    // The last title each item was given.
    std::map<int, std::wstring> latest;
    std::atomic<bool> saving{true};
    std::thread editor([&] {
        for (int round = 0; saving || round < 400; ++round) {
            // 7 and 200 share no factor, so 200 rounds in a row reach each item once: rounds 0, 1
            // and 2 take indexes 0, 7 and 14, and round 29 takes 203 % 200 = 3. With at least 400
            // rounds each item is edited twice or more, however quickly the saves finish.
            const int id = ids[static_cast<size_t>(round * 7) % ids.size()];
            const std::wstring title = L"edit " + std::to_wstring(round);
            storeTitle(data, form, id, title);
            // Only the editor thread touches the map until join; the main thread reads it after
            // that, so it needs no lock.
            latest[id] = title;
        }
    });
    // With an empty path runUpdate writes to the file that was opened, which is why reopening path
    // below shows the edits.
    for (int save = 0; save < 5; ++save)
        EXPECT_EQ(data.runUpdate(true, std::wstring()), 0);
    saving = false;
    editor.join();
    // Edits made after the last save of the loop are still unsaved. Only a save after join can
    // leave the data unmodified.
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
    EXPECT_FALSE(data.isModified());

    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened, path), 0);
    EXPECT_EQ(reopened.getSerializator().getUserDataSet().size(), 200);
    for (int id : ids) {
        const std::wstring expected = latest.count(id) ? latest[id] : L"first";
        EXPECT_EQ(reopened.getUserItem(id).fields.at(TITLE_FIELD).value, expected) << id;
    }
}

// Items whose attached files were never read are removed on one thread while another saves: the removal
// reads the files' rows on the connection the save is writing through.
TEST(SaveThreadTest, ItemsRemovedWithTheirFilesFromAnotherThreadDuringSavesAreAllGone)
{
    TestServices services;
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Files.fwx");
    std::vector<int> ids;
    {
        Data writer(true);
        Entity form = makeForm(L"Note");
        form.addField(L"File", TYPE_FILE, REP_FILE, 0, zrplatform::RECT{70, 40, 300, 60}, false);
        writer.saveEntityDef(form);
        const std::wstring attached = folder.writeFile("a.txt", "attached");
        for (int i = 0; i < 60; ++i) {
            File2 file(File2::FLAG_CONTENT);
            ASSERT_EQ(file.loadFromFile(attached), 0);
            const int fileId = writer.storeFile(file);
            UserEntity item;
            item.defid = form.defid;
            {
                const DatabaseScope scope(*writer.getConnection());
                item.updateFromDefinition(form, true);
            }
            // The field after the title holds the id of the stored file as text, which ties the
            // item to its file.
            item.fields.at(TITLE_FIELD + 1).value = std::to_wstring(fileId);
            writer.saveUserItem(item, nullptr);
            ids.push_back(item.id);
        }
        ASSERT_EQ(writer.runUpdate(true, path), 0);
    }
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path), 0);
    const Entity form = data.getEntityDefByName(L"Note");
    // These items are new to the file, so the first save has a thousand of them to write while the
    // removals begin. They must all survive.
    for (int i = 0; i < 1000; ++i)
        storeTitle(data, form, -1, L"kept");

    // The removals start once the first save is under way.
    std::atomic<bool> saving{false};
    RecordingWindowOnThisThread window;
    window.window.onMessage = [&](const Message&) {
        data.removeListener(window.handle());
        saving = true;
    };
    // Registered after the items above were stored, so that storing them cannot start the removals
    // early.
    data.addListener(window.handle(), DATA_EVENT_STORAGE);
    std::atomic<bool> removing{true};
    std::thread remover([&] {
        // Waits for the first storage message. If none came, neither this loop nor the save loop
        // below would end, because removing is cleared only after the last removal.
        while (!saving)
            std::this_thread::yield();
        for (int id : ids)
            data.removeUserItem(id);
        removing = false;
    });
    do
        EXPECT_EQ(data.runUpdate(true, std::wstring()), 0);
    while (removing);
    remover.join();
    // Writes the removals that came too late for the last save of the loop.
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);

    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened, path), 0);
    EXPECT_EQ(reopened.getSerializator().getUserDataSet().size(), 1000);
    // getUserItem answers an id it does not find with an item whose own id is -1.
    for (int id : ids)
        EXPECT_EQ(reopened.getUserItem(id).id, -1) << id;
    // Counted through SQLite directly, without Data, so a row left behind in t9 is seen even if no
    // item refers to it. A failed count gives -1 and fails the test as well.
    EXPECT_EQ(rowsOf(path, "t9"), 0);
}

} // namespace
} // namespace dataengine::test
