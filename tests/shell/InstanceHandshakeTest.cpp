/*
 * Checks how instances sharing one folder find out which database paths the others hold. Each live
 * instance answers through a socket file in that folder with the path its callback returns. The
 * tests therefore build a holder and an asker on the same folder, call askOtherInstances on the
 * asker, and only then read getAnswers or findOpenPath. Most cases run both sides in one process.
 * The last one starts this test binary again as the holder and coordinates with it through marker
 * files.
 */
#include "shell/InstanceHandshake.h"

#include "common/UTF8Conversion.h"
#include "platform/FilePath.h"
#include "tests/support/TemporaryFolder.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kShortTimeoutMs = 300;

// A socket file at the path whose owner listens but never answers (silent), or has gone (stale).
int bindSocket(const fs::path& path, bool listening)
{
    // Binding creates the socket file, and closing the descriptor does not remove it. The stale
    // case thus leaves a file with nobody behind it, while the listening case lets connections
    // queue that are never accepted.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    if (listening)
        EXPECT_EQ(::listen(s, 4), 0);
    else
        ::close(s);
    return s;
}

// Instances from one test share folder() and differ by name, which is how they meet. folder() only
// composes the path and creates nothing on disk.
class InstanceHandshakeTest : public ::testing::Test {
protected:
    fwktest::TemporaryFolder temp;
    std::wstring folder() const { return zrplatform::fromFilePath(temp.path() / "FernwickHandShake"); }
    std::unique_ptr<InstanceHandshake> instance(const std::wstring& name, std::wstring openPath)
    {
        return std::make_unique<InstanceHandshake>([openPath] { return openPath; }, folder(), name,
                                                   kShortTimeoutMs);
    }
};

TEST_F(InstanceHandshakeTest, FindsTheFileAnotherInstanceHoldsWhicheverWayItIsWritten)
{
    fs::create_directories(temp.path() / "data");
    const std::wstring path = zrplatform::fromFilePath(temp.path() / "data" / "Contacts.fwx");
    std::ofstream(zrplatform::toFilePath(path)) << "x";
    fs::create_symlink(temp.path() / "data", temp.path() / "link");

    auto first = instance(L"1", path);
    auto second = instance(L"2", L"");
    ASSERT_TRUE(first->isAnswering());
    // The mask leaves just the nine permission bits, so this demands exactly 0700: full access for
    // the owner and none for group or others.
    EXPECT_EQ(fs::status(zrplatform::toFilePath(folder())).permissions() & fs::perms::all, fs::perms::owner_all);

    second->askOtherInstances();
    EXPECT_EQ(second->getAnswers(), std::list<std::wstring>{path});
    struct Case {
        std::wstring asked;
        bool found;
    };
    // A dot segment and a symlinked directory still lead to the held file. A name differing only
    // in case is another file here, so it must not match.
    const Case cases[] = {
        {path, true},
        {zrplatform::fromFilePath(temp.path() / "data" / "." / "Contacts.fwx"), true},
        {zrplatform::fromFilePath(temp.path() / "link" / "Contacts.fwx"), true},
        {zrplatform::fromFilePath(temp.path() / "data" / "contacts.fwx"), false},
        {zrplatform::fromFilePath(temp.path() / "data" / "Other.fwx"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(second->findOpenPath(c.asked).empty(), !c.found) << zrcommon::toUTF8(c.asked);

    // The one holding nothing gives no answer; an instance never asks itself.
    first->askOtherInstances();
    EXPECT_TRUE(first->getAnswers().empty());
    EXPECT_TRUE(first->findOpenPath(path).empty());
}

TEST_F(InstanceHandshakeTest, ALongPathMatchesInFull)
{
    std::wstring path = temp.wide();
    // Each round adds 27 characters, so a short temporary path ends between 607 and 633 characters
    // with the file name. The 511-character cut is then a true prefix, which must not count as a
    // match. None of these folders is created, so matching works without the file existing.
    while (path.size() < 600)
        path += L"/abcdefghijklmnopqrstuvwxyz";
    path += L"/db.fwx";
    const std::wstring cut = path.substr(0, 511);
    auto first = instance(L"1", path);
    auto second = instance(L"2", L"");
    second->askOtherInstances();
    EXPECT_EQ(second->findOpenPath(path), path);
    EXPECT_TRUE(second->findOpenPath(cut).empty());
}

TEST_F(InstanceHandshakeTest, AnsweredOnlyWhileItLives)
{
    const std::wstring path = temp.wide("db.fwx");
    auto first = instance(L"1", path);
    auto second = instance(L"2", L"");
    first.reset();
    second->askOtherInstances();
    EXPECT_TRUE(second->findOpenPath(path).empty());
    EXPECT_TRUE(second->getAnswers().empty());
}

TEST_F(InstanceHandshakeTest, StaleSocketIsRemovedAndSilentPeerTimesOut)
{
    // The asker comes first because its construction creates the folder, and the two binds below
    // would fail without it.
    auto asker = instance(L"2", L"");
    const fs::path stale = zrplatform::toFilePath(folder()) / "4000001";
    const fs::path silent = zrplatform::toFilePath(folder()) / "4000002";
    bindSocket(stale, false);
    const int silentSocket = bindSocket(silent, true);
    auto holder = instance(L"1", temp.wide("db.fwx"));

    asker->askOtherInstances();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(silent));
    EXPECT_EQ(asker->getAnswers(), std::list<std::wstring>{temp.wide("db.fwx")});
    ::close(silentSocket);
}

TEST_F(InstanceHandshakeTest, FolderOpenToOthersIsRefused)
{
    fs::create_directories(zrplatform::toFilePath(folder()));
    // This replaces the mode with 0750 before any instance exists, so the constructor meets a
    // folder that the group can read.
    fs::permissions(zrplatform::toFilePath(folder()),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    auto refused = instance(L"1", temp.wide("db.fwx"));
    EXPECT_FALSE(refused->isAnswering());
    refused->askOtherInstances();
    EXPECT_TRUE(refused->getAnswers().empty());
}

// Run as "<test binary> --gtest_filter=InstanceHandshakeHelper.*" by the test below: holds a database
// path until told to stop.
TEST(InstanceHandshakeHelper, HoldsAPathUntilToldToStop)
{
    const char* folder = std::getenv("FWK_HANDSHAKE_FOLDER");
    const char* path = std::getenv("FWK_HANDSHAKE_PATH");
    if (folder == nullptr || path == nullptr)
        GTEST_SKIP() << "run by SecondProcessHoldingADatabaseIsFound";
    // Both marker files lie beside the handshake folder, in the parent test's temporary folder.
    const fs::path ready = fs::path(folder).parent_path() / "ready";
    const fs::path stop = fs::path(folder).parent_path() / "stop";
    const std::wstring held = zrplatform::fromFilePath(path);
    InstanceHandshake handshake([held] { return held; }, zrplatform::fromFilePath(folder));
    ASSERT_TRUE(handshake.isAnswering());
    std::ofstream(ready) << "1";
    // At most 600 waits of 50 ms, about 30 seconds, so the process ends by itself if the stop file
    // never appears.
    for (int i = 0; i < 600 && !fs::exists(stop); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(InstanceHandshakeTest, SecondProcessHoldingADatabaseIsFound)
{
    const std::wstring path = temp.wide("held.fwx");
    const std::string folderEnv = "FWK_HANDSHAKE_FOLDER=" + zrcommon::toUTF8(folder());
    const std::string pathEnv = "FWK_HANDSHAKE_PATH=" + zrcommon::toUTF8(path);
    // The filter travels in the environment, as argv holds just the program name. Inherited GTEST_
    // variables are dropped so that the outer run's settings don't reach the child.
    std::vector<std::string> environment{folderEnv, pathEnv, "GTEST_FILTER=InstanceHandshakeHelper.*"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("GTEST_", 0) != 0)
            environment.emplace_back(*e);
    // The pointers refer into the strings of environment, so they are collected once that vector
    // has stopped growing. The closing null ends the list for posix_spawn.
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    // The child writes this file after its instance answers; asking earlier could miss it. The
    // wait lasts up to about 20 seconds, less than the child's own limit.
    const fs::path ready = temp.path() / "ready";
    for (int i = 0; i < 400 && !fs::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(ready));

    auto asker = instance(L"asker", L"");
    asker->askOtherInstances();
    EXPECT_EQ(asker->findOpenPath(path), path);

    // Waiting for the exit ensures the child's instance is gone before the second round of asking.
    // Exit status 0 also shows that the child's own assertions held.
    std::ofstream(temp.path() / "stop") << "1";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The ended process took its socket with it.
    asker->askOtherInstances();
    EXPECT_TRUE(asker->findOpenPath(path).empty());
}

} // namespace
