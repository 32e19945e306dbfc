/*
 * Checks the folder a process keeps for its temporary files: its rights, its removal, the clearing
 * of leftovers and the writing of new files in it. Each process has a subfolder named by its
 * process id below a shared parent. That name is how a later start tells the folders of ended
 * processes from those still in use. The tests build such parents in a temporary folder and look
 * at the modes and files that result.
 */
#include "platform/PrivateTempFolder.h"

#include "platform/FilePath.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zrplatform;
using fwktest::contentOf;
namespace fs = std::filesystem;

namespace {

// Uses lstat so that a link is reported as itself and not as its target. A failure gives a value
// with bits outside 07777, which no real mode can equal.
unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xffffffffu;
}

// Gives the id of a process that has surely ended. The wait is needed because a child that has
// exited but was not waited for still holds its id and would look alive.
pid_t endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(PrivateTempFolder, OwnFolderIsPrivateAndRemovedWithEverythingInIt)
{
    fwktest::TemporaryFolder base;
    const fs::path parent = base.path() / "run/fwk";
    fs::path own;
    {
        PrivateTempFolder folder(zrplatform::fromFilePath(parent));
        own = zrplatform::toFilePath(folder.path());
        EXPECT_EQ(own, parent / std::to_string(::getpid()));
        EXPECT_EQ(folder.path(), zrplatform::fromFilePath(own));
        EXPECT_EQ(modeOf(parent), 0700u);
        EXPECT_EQ(modeOf(own), 0700u);
        fs::create_directories(own / "sub");
        std::ofstream(own / "sub/copy.pdf") << "decrypted";
        folder.remove();
        EXPECT_FALSE(fs::exists(own));
        // The path stays known after the removal, and the destructor that follows must cope with a
        // folder that is already gone.
        EXPECT_EQ(folder.path(), zrplatform::fromFilePath(own));
    }
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(parent));
}

TEST(PrivateTempFolder, FoldersOfEndedProcessesAreRemovedAtStart)
{
    fwktest::TemporaryFolder base;
    const fs::path parent = base.path() / "fwk";
    fs::create_directories(parent);
    // A parent that others can reach is refused, so the mode is set here and not left to the
    // umask.
    fs::permissions(parent, fs::perms::owner_all);
    const fs::path ended = parent / std::to_string(endedProcessId());
    // The parent process is still running while the test does, so its id stands for another live
    // instance. The folder "notes" is no process id and must be left alone as well.
    const fs::path running = parent / std::to_string(::getppid());
    const fs::path other = parent / "notes";
    for (const fs::path& leftover : {ended, running, other}) {
        fs::create_directories(leftover);
        std::ofstream(leftover / "copy.txt") << "x";
    }
    PrivateTempFolder folder(zrplatform::fromFilePath(parent));
    ASSERT_FALSE(folder.path().empty());
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(running / "copy.txt"));
    EXPECT_TRUE(fs::exists(other / "copy.txt"));
}

TEST(PrivateTempFolder, RefusesAParentOthersCanReachOrThatIsALink)
{
    fwktest::TemporaryFolder base;
    fs::create_directories(base.path() / "open");
    // Mode 0750: the group may list and enter the folder, which is enough for a refusal even
    // though it can't write.
    fs::permissions(base.path() / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::create_directories(base.path() / "target");
    fs::permissions(base.path() / "target", fs::perms::owner_all);
    fs::create_directory_symlink(base.path() / "target", base.path() / "link");
    for (const char* parent : {"open", "link"}) {
        PrivateTempFolder folder(base.wide(parent));
        EXPECT_EQ(folder.path(), L"") << parent;
    }
    // The link's target is private and would do as a parent by itself, so an empty target shows
    // that nothing was made through the link.
    EXPECT_TRUE(fs::is_empty(base.path() / "target"));
}

TEST(PrivateTempFolder, WriteNewFileNeverReusesOrFollows)
{
    fwktest::TemporaryFolder base;
    const std::string secret = "decrypted attachment";
    const fs::path created = base.path() / "new.txt";
    ASSERT_TRUE(PrivateTempFolder::writeNewFile(zrplatform::fromFilePath(created), secret.data(), secret.size()));
    EXPECT_EQ(contentOf(created), secret);
    EXPECT_EQ(modeOf(created), 0600u);

    const std::wstring existing = base.writeFile("existing.txt", "keep");
    EXPECT_FALSE(PrivateTempFolder::writeNewFile(existing, secret.data(), secret.size()));
    EXPECT_EQ(contentOf(existing), "keep");

    // The link points at a file that doesn't exist. An open that followed it would create
    // target.txt, which the last check rules out.
    fs::create_symlink(base.path() / "target.txt", base.path() / "link.txt");
    EXPECT_FALSE(PrivateTempFolder::writeNewFile(base.wide("link.txt"), secret.data(), secret.size()));
    EXPECT_FALSE(fs::exists(base.path() / "target.txt"));
}
