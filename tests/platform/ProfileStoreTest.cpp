/*
 * Checks a store of typed values, kept by key and name in one text file, mostly by writing with
 * one store and reading with a fresh one. The fixture gives each test an unused path two folders
 * deep, so the first write also has to make the folders. Besides plain reading and writing, the
 * tests cover damaged lines, two writers at once, and a file or folder that can't be used. The
 * rule behind the last group is that a failed write leaves what was there before.
 */
#include "platform/ProfileStore.h"

#include "platform/FilePath.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zrplatform;
using fwktest::contentOf;

namespace {

// Nothing exists at the file's path when a test begins; tests that need content or an obstacle
// there put it in place before they make a store.
class ProfileStoreTest : public ::testing::Test {
protected:
    fwktest::TemporaryFolder folder;
    const std::wstring file = folder.wide("config/Varnel/profile");
    const std::wstring key = L"Software\\Varnel\\Fernwick\\MainFrame";
};

// Runs the probe as a user without the right to read what the test made unreadable: this user, or for root
// (whom no mode stops) the user "nobody" in a child process that owns the test's folder.
bool runWithoutReadRights(const std::filesystem::path& folder, const std::function<bool()>& probe)
{
    if (::geteuid() != 0)
        return probe();
    const uid_t nobody = 65534;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        EXPECT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0);
    // The iterator above yields only what is inside the folder, so the folder itself needs its own
    // call. The child must own it to get in.
    EXPECT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
    const pid_t child = ::fork();
    // The group goes first, because after setuid the process no longer has the right to change it.
    // The probe's answer travels as the exit status, 0 for true, and _exit keeps the child from
    // running the test program's own cleanup.
    if (child == 0)
        ::_exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 && probe() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as a failed probe, just like one that answers false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST_F(ProfileStoreTest, ValuesSurviveARestart)
{
    // Holds what the file's own syntax uses: quotes, brackets, an equals sign, line breaks and
    // percent signs. Text that already looks like an escape, such as %20, has to come back as
    // those three characters and not as a space.
    const std::wstring awkward = L"a \"quoted\" 100% line\nwith\ttabs, [brackets] = and \u00e9\u4e2d, %20 %41%2 %zz %";
    {
        ProfileStore store(file);
        // The last argument allows the missing key to be created. The two calls after it pass
        // false and succeed only because the key is there by then. The number is -10 as a signed
        // 32-bit value, which shows that the top bit survives.
        ASSERT_TRUE(store.setValue(key, L"left", ProfileValue::dword(0xfffffff6u), true));
        ASSERT_TRUE(store.setValue(key, L"Title", ProfileValue::string(awkward), false));
        ASSERT_TRUE(store.setValue(key, L"\"odd\" name%20%", ProfileValue::string(L""), false));
    }
    ProfileStore restarted(file);
    const auto left = restarted.value(key, L"left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->type, REG_DWORD);
    EXPECT_EQ(left->number, 0xfffffff6u);
    const auto title = restarted.value(key, L"Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->type, REG_SZ);
    EXPECT_EQ(title->text, awkward);
    const auto odd = restarted.value(key, L"\"odd\" name%20%");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->text, L"");
}

TEST_F(ProfileStoreTest, KeysAndNamesIgnoreCaseAndBringTheirParents)
{
    ProfileStore store(file);
    ASSERT_TRUE(store.setValue(key, L"Width", ProfileValue::dword(5), true));
    // Only the deepest key was written; its parents exist because of it.
    EXPECT_TRUE(store.keyExists(L"software\\varnel"));
    EXPECT_TRUE(store.keyExists(L"Software\\Varnel\\Fernwick\\MAINFRAME"));
    EXPECT_FALSE(store.keyExists(L"Software\\Varnel\\Other"));
    // The other spelling finds the same value and replaces its type along with its content, from
    // number to string.
    ASSERT_TRUE(store.setValue(L"SOFTWARE\\VARNEL\\FERNWICK\\MAINFRAME", L"WIDTH", ProfileValue::string(L"x"), false));
    const auto width = store.value(key, L"width");
    ASSERT_TRUE(width);
    EXPECT_EQ(width->type, REG_SZ);
}

TEST_F(ProfileStoreTest, MissingKeysAreCreatedOnlyWhenAsked)
{
    ProfileStore store(file);
    EXPECT_FALSE(store.setValue(key, L"left", ProfileValue::dword(1), false));
    EXPECT_FALSE(store.keyExists(key));
    // The refused write must not even leave an empty folder behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config"));
    EXPECT_FALSE(store.value(key, L"left"));
}

TEST_F(ProfileStoreTest, DeleteValue)
{
    ProfileStore store(file);
    ASSERT_TRUE(store.setValue(key, L"left", ProfileValue::dword(1), true));
    EXPECT_TRUE(store.deleteValue(key, L"LEFT"));
    EXPECT_FALSE(store.value(key, L"left"));
    EXPECT_FALSE(store.deleteValue(key, L"left"));
    EXPECT_FALSE(store.deleteValue(L"No\\Such\\Key", L"left"));
    // A fresh store reads the file again, so this shows that a key outlives its last value on disk
    // too.
    EXPECT_TRUE(ProfileStore(file).keyExists(key));
}

TEST_F(ProfileStoreTest, FileIsPrivateAndReplacedWhole)
{
    ProfileStore store(file);
    ASSERT_TRUE(store.setValue(key, L"a", ProfileValue::dword(1), true));
    // The second write replaces a file that already exists, so the mode and the folder's content
    // below are those after a replacement, not just after the first creation.
    ASSERT_TRUE(store.setValue(key, L"b", ProfileValue::dword(2), true));
    struct stat info {};
    ASSERT_EQ(::stat(zrplatform::toFilePath(file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder.path() / "config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Only the profile itself is left in its folder: no half-written or temporary files.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path() / "config/Varnel"))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(ProfileStoreTest, DamagedLinesArePassedOver)
{
    std::filesystem::create_directories(folder.path() / "config/Varnel");
    // A number needs all eight hex digits: 0000002A is read as 42, while the short 2a is passed
    // over. Both line endings are accepted, and the bad lines don't end the section, so "text"
    // still belongs to Software\A.
    std::ofstream(zrplatform::toFilePath(file)) << "[Software\\A]\r\n"
                                                  "\"good\"=dword:0000002A\r\n"
                                                  "\"short\"=dword:2a\n"
                                                  "\"unterminated=\"x\"\n"
                                                  "garbage\n"
                                                  "\"text\"=\"ok\"\n";
    ProfileStore store(file);
    ASSERT_TRUE(store.value(L"Software\\A", L"good"));
    EXPECT_EQ(store.value(L"Software\\A", L"good")->number, 42u);
    EXPECT_FALSE(store.value(L"Software\\A", L"short"));
    EXPECT_EQ(store.value(L"Software\\A", L"text")->text, L"ok");
}

TEST_F(ProfileStoreTest, AFolderThatCannotBeMadeFailsTheWrite)
{
    folder.writeFile("config", "a file where the folder should be");
    ProfileStore store(file);
    EXPECT_FALSE(store.setValue(key, L"left", ProfileValue::dword(1), true));
    // The value must not stay in memory either, or the store would show a key that the file never
    // got.
    EXPECT_FALSE(store.keyExists(key));
}

TEST_F(ProfileStoreTest, TwoWritersLoseNoChange)
{
    // Two stores on one file stand for two processes: each rewrites the whole file, so without a lock between
    // reading and renaming, one writer's value is overwritten by the other's older copy.
    auto writeValues = [this](const wchar_t* prefix) {
        // Each thread makes its own store, so the two share nothing but the file.
        ProfileStore store(file);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(store.setValue(key, prefix + std::to_wstring(i), ProfileValue::dword(i), true));
    };
    std::thread first(writeValues, L"a");
    std::thread second(writeValues, L"b");
    first.join();
    second.join();
    // Read by a third store, so that all 100 values must have reached the file and not just a
    // writer's memory.
    ProfileStore store(file);
    for (const wchar_t* prefix : {L"a", L"b"})
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(store.value(key, prefix + std::to_wstring(i))) << prefix << i;
}

TEST_F(ProfileStoreTest, AProfileThatCannotBeReadIsNeverReplaced)
{
    std::filesystem::create_directories(folder.path() / "config/Varnel");
    const std::string kept = "[Software\\A]\n\"kept\"=dword:00000001\n";
    std::ofstream(zrplatform::toFilePath(file)) << kept;
    ::chmod(zrplatform::toFilePath(file).c_str(), 0200);
    // Every write fails rather than put a file holding only its own value in place of the one it could not read.
    const bool allRefused = runWithoutReadRights(folder.path(), [this] {
        ProfileStore store(file);
        // Deleting is tried as well, since it rewrites the file just as setting does. The value
        // that can't be read is reported as missing.
        return !store.setValue(key, L"new", ProfileValue::dword(2), true) && !store.deleteValue(L"Software\\A", L"kept") &&
               !store.value(L"Software\\A", L"kept");
    });
    EXPECT_TRUE(allRefused);
    EXPECT_EQ(contentOf(file), kept);
}
