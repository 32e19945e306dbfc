/*
 * Runs the file export job on items with attachments and compares its messages, its counters and
 * the bytes it leaves on disk. A test stores files, builds items whose file fields hold the file
 * ids, usually saves and empties the file memory, then prepares an exporter and runs the job. Each
 * message pairs a percentage with a state: 0xFFFF goes with progress, and the last message carries
 * the result.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/UTF8Conversion.h"
#include "dataengine/ExportJobRun.h"
#include "dataengine/File2.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/Files.h"
#include "platform/FilePath.h"
#include "tests/dataengine/ExportJobFixture.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"
#include "zrimex/exportengine/ZRFileExport.h"

namespace dataengine::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFormId = 6;

// Every regular file below the folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    // Looks through subfolders too, so a file that lands beside the chosen folder is found as well
    // and breaks the comparison. The folder itself must exist, or the iterator throws.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            found[fs::relative(entry.path(), folder).string()] = fwktest::contentOf(entry.path());
    return found;
}

// The attached files of items in a database file: stored, saved, and forgotten by memory, so that the
// export reads them back from the file.
class FileExportJobTest : public ExportJobFixture {
protected:
    FileExportJobTest()
    {
        form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{0, 0, 100, 20}, false);
        addForm(form, kFormId);
        // This also creates the parent folder exports, which filesBelow needs even where a test
        // exports to a folder that does not exist.
        fs::create_directories(target);
    }

    // Passes the bytes through a real file on disk and returns the id under which the content is
    // stored. The same file name serves for each call, because the content is loaded before the
    // next one.
    int attach(const std::string& bytes)
    {
        File2 file(File2::FLAG_CONTENT);
        EXPECT_EQ(0, file.loadFromFile(folder.writeFile("in.bin", bytes)));
        return data.storeFile(file);
    }

    // An item with one file field per attachment, named as given, holding the file id as its value.
    int addItemWithFiles(const std::wstring& name, const std::vector<std::pair<std::wstring, int>>& files)
    {
        const int id = addItem(form, {name});
        UserEntity* item = data.getSerializator().getUserDataSet().getUserEntity(id);
        for (const auto& [fileName, fileId] : files) {
            // The field's name becomes the name of the exported file. The returned field is held
            // as a separate object and used only for its order id; the value has to be set on the
            // entry inside the item.
            const Field added = item->addField(fileName, TYPE_FILE, REP_FILE, 0, RECT{0, 0, 10, 10}, true);
            item->userfields.at(added.orderid()).value = std::to_wstring(fileId);
        }
        return id;
    }

    // Saving must come before clearing, or the contents would be gone from memory without being in
    // the file. If the save fails, the ASSERT leaves this helper before anything is cleared.
    void saveAndForgetFiles()
    {
        ASSERT_EQ(data.runUpdate(true, folder.wide("Attachments.fwx")), 0);
        data.getSerializator().getFiles().clear();
    }

    // Overwrites the stored content of a file in the database file.
    void damageStoredFile(int fileId)
    {
        // Writes through a connection of its own, past the program's own storage code. The row has
        // to be in the file already, so this is called after the save; the check for one changed
        // row catches a wrong id.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(zrcommon::toUTF8(folder.wide("Attachments.fwx")).c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE t9 SET data = x'0123456789abcdef' WHERE sql_id = " + std::to_string(fileId);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    // The job owns the exporter, and the returned reference lasts only until the next call
    // replaces it. A test that prepares twice must use the new reference for the second run.
    exportengine::ZRFileExport& prepareExport(int scope, const fs::path& folderPath)
    {
        ExportThread& job = data.getExportThread();
        job.resetJob(true);
        job.m_nJobKind = EXPORT_JOB_FILES;
        job.m_nExportScope = scope;
        job.m_pExport = std::make_unique<exportengine::ZRFileExport>(zrplatform::fromFilePath(folderPath));
        return dynamic_cast<exportengine::ZRFileExport&>(*job.m_pExport);
    }

    fwktest::TemporaryFolder folder;
    // Depends on the member above and is used by the one below, so the declaration order of the
    // three has to stay.
    fs::path exports = folder.path() / "exports";
    fs::path target = exports / "chosen";
    Entity form{L"Contact"};
};

TEST_F(FileExportJobTest, ListExportWritesEveryFileIntoTheFolderAndCountsTheFailures)
{
    const int report = attach("report one");
    const int sameName = attach("report two");
    const int escaping = attach("escaping bytes");
    const int absolute = attach("absolute bytes");
    const int damaged = attach("damaged bytes");
    // Two attachments share a name, so the second is written as report(1).pdf. Names with a
    // relative or absolute path are reduced to their last part and stay inside the chosen folder.
    listItems({addItemWithFiles(L"Ann", {{L"report.pdf", report}, {L"../../escape.txt", escaping}}),
               addItemWithFiles(L"Bob", {{L"report.pdf", sameName}, {L"broken.bin", damaged}}),
               addItemWithFiles(L"Cid", {{L"/tmp/absolute.txt", absolute}})});
    saveAndForgetFiles();
    damageStoredFile(damaged);
    const exportengine::ZRFileExport& files = prepareExport(EXPORT_SCOPE_LIST, target);

    // A percentage for every file but the last, whatever became of it, and one final success.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {20, 0xFFFF}, {40, 0xFFFF}, {60, 0xFFFF}, {80, 0xFFFF}, {100, 0}}));
    EXPECT_FALSE(data.getExportThread().wasKilled());
    // The damaged file counts as a failure but does not stop the job: the other four of the five
    // are written, including the one after it.
    EXPECT_EQ(files.getFilesExported(), 4);
    EXPECT_EQ(files.getFileExportFailures(), 1);
    EXPECT_EQ(filesBelow(exports), (std::map<std::string, std::string>{{"chosen/report.pdf", "report one"},
                                                                       {"chosen/report(1).pdf", "report two"},
                                                                       {"chosen/escape.txt", "escaping bytes"},
                                                                       {"chosen/absolute.txt", "absolute bytes"}}));
}

TEST_F(FileExportJobTest, ShownItemExportWritesTheChosenFilesOnly)
{
    const int first = attach("first");
    const int second = attach("second");
    const int third = attach("third");
    const int id = addItemWithFiles(L"Ann", {{L"a.txt", first}, {L"b.txt", second}, {L"c.txt", third}});
    saveAndForgetFiles();
    exportengine::ZRFileExport& files = prepareExport(EXPORT_SCOPE_SHOWN_ITEM, target);
    // The ids decide which files are written. The second attachment is left out, so two files
    // remain and the progress step is 50.
    files.setExportedIDs({third, first});
    // For this scope the job takes the item from its own member, not from the item list.
    data.getExportThread().m_Item = *data.getSerializator().getUserDataSet().getUserEntity(id);

    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {50, 0xFFFF}, {100, 0}}));
    EXPECT_EQ(filesBelow(exports), (std::map<std::string, std::string>{{"chosen/a.txt", "first"}, {"chosen/c.txt", "third"}}));
    EXPECT_EQ(files.getFilesExported(), 2);
    EXPECT_EQ(files.getFileExportFailures(), 0);
}

TEST_F(FileExportJobTest, AnAttachmentWhoseRowIsGoneEndsTheJobWithAnError)
{
    const int report = attach("report");
    // No file is ever stored under id 9999, so Bob's attachment refers to nothing.
    listItems({addItemWithFiles(L"Ann", {{L"report.pdf", report}}), addItemWithFiles(L"Bob", {{L"gone.txt", 9999}}),
               addItemWithFiles(L"Cid", {{L"later.txt", attach("later")}})});
    saveAndForgetFiles();
    prepareExport(EXPORT_SCOPE_LIST, target);

    // Three files give steps of 33. The second one ends the job before it reports progress, so the
    // last message repeats 33 with state 1, and Cid's file is not written.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {33, 0xFFFF}, {33, 1}}));
    EXPECT_TRUE(data.getExportThread().wasKilled());
    EXPECT_EQ(filesBelow(exports), (std::map<std::string, std::string>{{"chosen/report.pdf", "report"}}));
}

TEST_F(FileExportJobTest, AFileThatCannotBeWrittenEndsTheJobAfterItsItem)
{
    const int ann = addItemWithFiles(L"Ann", {{L"a.txt", attach("first")}, {L"b.txt", attach("second")}});
    const int bob = addItemWithFiles(L"Bob", {{L"c.txt", attach("third")}});
    listItems({ann, bob});
    // The target folder is missing and the export does not create it, so no file can be opened for
    // writing.
    const exportengine::ZRFileExport& files = prepareExport(EXPORT_SCOPE_LIST, exports / "no such folder");

    // The job stops between items, not between files. Both of Ann's files are tried and counted as
    // failures, then it ends at 66 with state 2 before Bob's file is reached.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {33, 0xFFFF}, {66, 0xFFFF}, {66, 2}}));
    EXPECT_TRUE(data.getExportThread().wasKilled());
    EXPECT_EQ(files.getFilesExported(), 0);
    EXPECT_EQ(files.getFileExportFailures(), 2);

    // The last file of the whole export sets the state back to success: the failures are counted.
    listItems({bob});
    const exportengine::ZRFileExport& last = prepareExport(EXPORT_SCOPE_LIST, exports / "no such folder");
    // The only file is also the last one, so no progress message comes between 0 and 100. The
    // final state 0 does not mean that anything was written; only the failure counter tells.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {100, 0}}));
    EXPECT_EQ(last.getFileExportFailures(), 1);
    EXPECT_EQ(filesBelow(exports), (std::map<std::string, std::string>{}));
}

} // namespace
} // namespace dataengine::test
