/*
 * Checks the version numbers read for a file. The running program must report those of the build,
 * while a file without a version, or a missing one, gives -1 in the fields instead of failing.
 */
#include "common/ZRFileVersion.h"

#include "common/ZRAppUtils.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace zrcommon;

namespace {

// The build's version as CMake passes it to this test, for comparison.
constexpr int MAJOR = FWK_TEST_VERSION_MAJOR;

} // namespace

TEST(ZRFileVersion, RunningProgramHasTheBuildsVersion)
{
    const std::wstring self = ZRAppUtils::getAppDirectory() + L"/" + ZRAppUtils::getAppFileName();
    // An empty path means the running program, so it must give the same numbers as the program's
    // full path.
    for (const std::wstring& path : {std::wstring(), self}) {
        const ZRFileVersion version(path);
        EXPECT_EQ(version.productMajor, MAJOR);
        EXPECT_EQ(version.fileMajor, MAJOR);
        EXPECT_EQ(version.toString(), FWK_TEST_VERSION_TEXT);
    }
}

TEST(ZRFileVersion, OtherFilesCarryNoVersion)
{
    fwktest::TemporaryFolder folder;
    for (const std::wstring& path : {folder.writeFile("other", "x"), folder.wide("missing")}) {
        const ZRFileVersion version(path);
        EXPECT_EQ(version.productMajor, -1);
        EXPECT_EQ(version.productRevision, -1);
        EXPECT_EQ(version.toString(), L"-1.-1.-1");
    }
}

TEST(ZRFileVersion, TextShowsMajorMinorAndRevision)
{
    ZRFileVersion version(L"/no/such/file");
    version.productMajor = 2;
    version.productMinor = 1;
    // Differs from the revision to show which one is printed: 2, 1, 0 and 37 give 2.1.37.
    version.productBuild = 0;
    version.productRevision = 37;
    EXPECT_EQ(version.toString(), L"2.1.37");
}
