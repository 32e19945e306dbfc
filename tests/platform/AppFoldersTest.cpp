/*
 * Checks where the program's folders are found and how private ones are made. The XDG lookups run
 * from a table, with HOME fixed and one variable set or cleared for each case, so the expected
 * paths don't hang on the user's own environment. The other tests use the running test program's
 * path and a temporary folder on disk.
 */
#include "platform/AppFolders.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zrplatform;
using fwktest::ScopedEnv;

TEST(AppFolders, XdgFoldersFallBackToTheHomeFolder)
{
    ScopedEnv home("HOME", "/home/u");
    struct Case {
        const char* variable;
        const char* value;
        std::wstring (*folder)();
        std::wstring expected;
    };
    // An absolute value is taken as it stands, while an unset, empty or relative one gives way to
    // a folder below HOME: "relative/cfg" yields /home/u/.config. The runtime folder has no such
    // fallback and comes back empty when its variable is unset.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", "/cfg", &AppFolders::configDirectory, L"/cfg"},
        {"XDG_CONFIG_HOME", nullptr, &AppFolders::configDirectory, L"/home/u/.config"},
        {"XDG_CONFIG_HOME", "relative/cfg", &AppFolders::configDirectory, L"/home/u/.config"},
        {"XDG_DATA_HOME", "/data", &AppFolders::dataDirectory, L"/data"},
        {"XDG_DATA_HOME", nullptr, &AppFolders::dataDirectory, L"/home/u/.local/share"},
        {"XDG_STATE_HOME", "/st", &AppFolders::stateDirectory, L"/st"},
        {"XDG_STATE_HOME", "", &AppFolders::stateDirectory, L"/home/u/.local/state"},
        {"XDG_CACHE_HOME", nullptr, &AppFolders::cacheDirectory, L"/home/u/.cache"},
        {"XDG_RUNTIME_DIR", nullptr, &AppFolders::runtimeDirectory, L""},
        {"XDG_RUNTIME_DIR", "/run/user/7", &AppFolders::runtimeDirectory, L"/run/user/7"},
    };
    for (const Case& c : cases) {
        ScopedEnv variable(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
    }
}

TEST(AppFolders, ExecutableIsThisTestProgram)
{
    const std::wstring path = AppFolders::executablePath();
    EXPECT_EQ(path.substr(path.find_last_of(L'/') + 1), L"test_platform");
    // The build folder is writable, so the program keeps its data beside itself.
    EXPECT_EQ(AppFolders::programDataDirectory(L"fwk"), path.substr(0, path.find_last_of(L'/')));
}

TEST(AppFolders, MakePrivateDirectoriesCreatesEachMissingLevel)
{
    fwktest::TemporaryFolder folder;
    ASSERT_TRUE(AppFolders::makePrivateDirectories(folder.wide("a/b/c")));
    for (const char* level : {"a", "a/b", "a/b/c"}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder.path() / level).c_str(), &info), 0) << level;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
    // Levels that are already there count as success, so a caller can ask again at each start. A
    // plain file in the place of a level is a failure.
    EXPECT_TRUE(AppFolders::makePrivateDirectories(folder.wide("a/b")));
    folder.writeFile("file");
    EXPECT_FALSE(AppFolders::makePrivateDirectories(folder.wide("file/sub")));
}
