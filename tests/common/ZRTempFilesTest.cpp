/*
 * Checks the shared list that collects the paths of temporary files and deletes them later. The
 * list is a single instance reached through getInstance(), so the fixture releases it after each
 * test to keep paths out of the next one. Entries whose deletion succeeded leave the list, and the
 * others stay in their old order.
 */
#include "common/ZRTempFiles.h"

#include "platform/FilePath.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace zrcommon;
namespace fs = std::filesystem;

namespace {

class TempFilesTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the list is released while the folder object still
    // exists.
    void TearDown() override { ZRTempFiles::release(); }
    fwktest::TemporaryFolder folder;
};

} // namespace

TEST_F(TempFilesTest, SamePathIsListedOnceButCaseCounts)
{
    ZRTempFiles& files = ZRTempFiles::getInstance();
    // Nothing exists at these paths, so adding one does not require a file.
    files.add(folder.wide("a.pdf"));
    files.add(folder.wide("a.pdf"));
    files.add(folder.wide("A.pdf"));
    EXPECT_EQ(files.paths(), (std::vector<std::wstring>{folder.wide("a.pdf"), folder.wide("A.pdf")}));
}

TEST_F(TempFilesTest, DeleteAllKeepsWhatItCouldNotDelete)
{
    ZRTempFiles& files = ZRTempFiles::getInstance();
    const std::wstring copy = folder.writeFile("copy.pdf", "x");
    const std::wstring goneAlready = folder.wide("gone.pdf");
    fs::create_directories(folder.path() / "empty");
    fs::create_directories(folder.path() / "full");
    folder.writeFile("full/inside.txt");
    // The file and the empty folder can be deleted. The path with nothing behind it and the folder
    // with content cannot, so those two stay listed.
    for (const std::wstring& path : {copy, goneAlready, folder.wide("empty"), folder.wide("full")})
        files.add(path);

    files.deleteAll();
    EXPECT_FALSE(fs::exists(zrplatform::toFilePath(copy)));
    EXPECT_FALSE(fs::exists(folder.path() / "empty"));
    EXPECT_TRUE(fs::exists(folder.path() / "full/inside.txt"));
    EXPECT_EQ(files.paths(), (std::vector<std::wstring>{goneAlready, folder.wide("full")}));
}

TEST_F(TempFilesTest, ReleaseDeletesAndStartsAfresh)
{
    const std::wstring copy = folder.writeFile("copy.pdf", "x");
    ZRTempFiles::getInstance().add(copy);
    ZRTempFiles::release();
    EXPECT_FALSE(fs::exists(zrplatform::toFilePath(copy)));
    // Asks for the instance again instead of keeping a reference across release().
    EXPECT_TRUE(ZRTempFiles::getInstance().paths().empty());
}
