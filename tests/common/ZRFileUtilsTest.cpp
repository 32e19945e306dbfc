/*
 * Checks path splitting, number formatting, image types, directory work and file times against
 * literal expectations. The first tests work on strings and numbers alone; the later ones each
 * make a temporary folder and act on real entries in it. How a call fails is tested as well: by a
 * false result with error text, a size of zero, an empty list or a trace line. Tests that need a
 * special file system skip themselves where it is missing.
 */
#include "common/ZRFileUtils.h"

#include "common/ZRTrace.h"
#include "platform/FilePath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>

using namespace zrcommon;
namespace fs = std::filesystem;

TEST(ZRFileUtils, SplitPath)
{
    // The extension starts at the last dot of the last component and keeps that dot. So
    // file.tar.gz gives file.tar and .gz, the dot in /data.d/ is ignored, and .profile is all
    // extension with no title. The directory keeps its closing slash.
    const struct {
        std::wstring path;
        std::wstring directory, title, extension;
    } cases[] = {
        {L"/data/file.tar.gz", L"/data/", L"file.tar", L".gz"},
        {L"/data.d/file", L"/data.d/", L"file", L""},
        {L"file.", L"", L"file", L"."},
        {L"/home/u/.profile", L"/home/u/", L"", L".profile"},
        {L"/home/u/My Documents/db one.fwx", L"/home/u/My Documents/", L"db one", L".fwx"},
        {L"/", L"/", L"", L""},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        const std::string shown(c.path.begin(), c.path.end());
        // Parts 2, 3 and 4 are directory, title and extension. Part 1, the drive, is empty for
        // these paths, and numbers outside 1 to 4 give empty text instead of failing.
        EXPECT_EQ(ZRFileUtils::splitPath(1, c.path), L"") << shown;
        EXPECT_EQ(ZRFileUtils::splitPath(2, c.path), c.directory) << shown;
        EXPECT_EQ(ZRFileUtils::splitPath(3, c.path), c.title) << shown;
        EXPECT_EQ(ZRFileUtils::splitPath(4, c.path), c.extension) << shown;
        EXPECT_EQ(ZRFileUtils::splitPath(7, c.path), L"") << shown;
        EXPECT_EQ(ZRFileUtils::splitPath(0, c.path), L"") << shown;
        EXPECT_EQ(getDirectoryOfPath(c.path), c.directory) << shown;
        EXPECT_EQ(getFileTitleOfPath(c.path), c.title) << shown;
        EXPECT_EQ(getDriveOfPath(c.path), L"") << shown;
        // Title and extension join without a separator because the dot belongs to the extension.
        EXPECT_EQ(ZRFileUtils::getFileName(c.path), c.title + c.extension) << shown;
    }
}

TEST(ZRFileUtils, RemoveTrailingBackslashDropsOneSlash)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/tmp//", L"/tmp/"}, {L"/tmp", L"/tmp"}, {L"/", L""}, {L"", L""}};
    for (auto [path, expected] : cases) {
        ZRFileUtils::removeTrailingBackslash(path);
        EXPECT_EQ(path, expected);
    }
}

TEST(ZRFileUtils, FormatThousandsAndFileSize)
{
    // The last row is the largest 64-bit unsigned value, so grouping must not pass through a
    // signed type.
    const std::pair<uint64_t, std::wstring> thousands[] = {
        {0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {1234567, L"1,234,567"}, {18446744073709551615ull,
                                                                            L"18,446,744,073,709,551,615"}};
    for (const auto& [n, text] : thousands)
        EXPECT_EQ(ZRFileUtils::formatThousands(n), text) << n;

    // Units step by 1024, whole amounts show no decimals, and others are cut to two places, not
    // rounded: 1048575 bytes are 1023.999 KB and show as 1,023.99. Amounts beyond 1024 GB stay in
    // GB. The last row adds one byte because the integer division by 100 rounds down, and without
    // it the cut would show .04.
    const std::pair<uint64_t, std::wstring> sizes[] = {
        {0, L"0 B"},
        {1023, L"1,023 B"},
        {1024, L"1 KB"},
        {1100, L"1.07 KB"},
        {1536, L"1.50 KB"},
        {2048, L"2 KB"},
        {1048575, L"1,023.99 KB"},
        {50ull * 1048576, L"50 MB"},
        {3ull * 1073741824, L"3 GB"},
        {4294967295ull, L"3.99 GB"},
        {10ull * 1024 * 1073741824 + 5 * 1073741824ull / 100 + 1, L"10,240.05 GB"},
    };
    for (const auto& [n, text] : sizes)
        EXPECT_EQ(ZRFileUtils::formatFileSize(n), text) << n;
}

TEST(ZRFileUtils, ImageTypes)
{
    // Letter case is ignored, but spelling and a leading dot are not: jpeg and .png are unknown
    // and give 0.
    const std::pair<std::wstring, int> types[] = {{L"jpg", 4}, {L"JPG", 4}, {L"jpeg", 0}, {L"Png", 2},
                                                  {L"gif", 3}, {L"bmp", 1}, {L"", 0},     {L".png", 0}};
    for (const auto& [extension, type] : types)
        EXPECT_EQ(ZRFileUtils::getImageType(extension), type);
    EXPECT_EQ(ZRFileUtils::getImageExtension(2), L"PNG");
    EXPECT_EQ(ZRFileUtils::getImageExtension(5), L"");
    EXPECT_EQ(ZRFileUtils::getImageExtension(0), L"");
}

TEST(ZRFileUtils, ExistenceIsLiteral)
{
    fwktest::TemporaryFolder folder;
    const std::wstring file = folder.writeFile("a.txt", "x");
    fs::create_directory(folder.path() / "sub");
    EXPECT_TRUE(ZRFileUtils::fileExists(file));
    EXPECT_FALSE(ZRFileUtils::directoryExists(file));
    EXPECT_TRUE(ZRFileUtils::directoryExists(folder.wide("sub")));
    EXPECT_FALSE(ZRFileUtils::fileExists(folder.wide("sub")));
    // Wildcards are ordinary characters here.
    EXPECT_FALSE(ZRFileUtils::fileExists(folder.wide("*.txt")));
    // As a pattern, s?b would match the existing sub.
    EXPECT_FALSE(ZRFileUtils::directoryExists(folder.wide("s?b")));
    EXPECT_FALSE(ZRFileUtils::fileExists(folder.wide("missing")));
    EXPECT_FALSE(ZRFileUtils::fileExists(L""));
    EXPECT_FALSE(ZRFileUtils::directoryExists(L""));
    // A trailing '/' names no entry, not even for the root.
    EXPECT_FALSE(ZRFileUtils::directoryExists(folder.wide("sub") + L"/"));
    EXPECT_FALSE(ZRFileUtils::directoryExists(L"/"));
    const std::wstring starName = folder.writeFile("*.txt");
    EXPECT_TRUE(ZRFileUtils::fileExists(starName));
}

TEST(ZRFileUtils, CreateAndRemoveDirectoryReportErrors)
{
    fwktest::TemporaryFolder folder;
    const std::wstring sub = folder.wide("sub");
    // Starts with old text to show that a successful call clears it.
    std::wstring error = L"stale";
    EXPECT_TRUE(ZRFileUtils::createDirectory(sub, &error));
    EXPECT_EQ(error, L"");
    EXPECT_FALSE(ZRFileUtils::createDirectory(sub, &error));
    EXPECT_EQ(error, L"File exists");
    // Only the last component is created; a missing parent is an error.
    EXPECT_FALSE(ZRFileUtils::createDirectory(folder.wide("no/such"), &error));
    EXPECT_EQ(error, L"No such file or directory");

    // A directory must be empty to be removed, so this file blocks the first attempt.
    folder.writeFile("sub/inside");
    EXPECT_FALSE(ZRFileUtils::removeDirectory(sub, &error));
    EXPECT_EQ(error, L"Directory not empty");
    fs::remove(folder.path() / "sub/inside");
    EXPECT_TRUE(ZRFileUtils::removeDirectory(sub));
    EXPECT_FALSE(ZRFileUtils::directoryExists(sub));
}

TEST(ZRFileUtils, FileSizeIsSixtyFourBit)
{
    fwktest::TemporaryFolder folder;
    EXPECT_EQ(ZRFileUtils::getFileSize(folder.writeFile("small", "12345")), 5u);
    EXPECT_EQ(ZRFileUtils::getFileSize(folder.wide("missing")), 0u);
    // A sparse file beyond 4 GiB takes no disk space.
    const fs::path large = folder.path() / "large";
    // resize_file needs an existing file, so an empty one is made first.
    std::ofstream(large).close();
    std::error_code error;
    // 5 << 30 is 5 GiB; a size cut to 32 bits would come back as 1 GiB.
    fs::resize_file(large, 5ull << 30, error);
    if (error)
        GTEST_SKIP() << "no sparse files here";
    EXPECT_EQ(ZRFileUtils::getFileSize(zrplatform::fromFilePath(large)), 5ull << 30);
}

TEST(ZRFileUtils, ListDirectoryMatchesWithoutCaseAndSkipsDots)
{
    fwktest::TemporaryFolder folder;
    // The upper-case name matches db_*.bak only when case is ignored, and db_x.bak.old must not
    // match because the pattern has to cover the whole name.
    for (const char* name : {"db_20240101_120000.bak", "DB_20240102_120000.BAK", "db.fwx", "db_x.bak.old"})
        folder.writeFile(name);
    fs::create_directory(folder.path() / "db_folder.bak");
    const std::wstring base = folder.wide() + L"/";

    using Paths = std::vector<std::wstring>;
    // The flags ask for files and for directories, in that order. Results carry the folder's path,
    // and DB comes before db because upper-case letters have lower codes.
    EXPECT_EQ(ZRFileUtils::listDirectory(base + L"db_*.bak", true, false),
              (Paths{base + L"DB_20240102_120000.BAK", base + L"db_20240101_120000.bak"}));
    EXPECT_EQ(ZRFileUtils::listDirectory(base + L"db_*.bak", false, true), (Paths{base + L"db_folder.bak"}));
    EXPECT_EQ(ZRFileUtils::listDirectory(base + L"db_*.bak", true, true).size(), 3u);
    EXPECT_EQ(ZRFileUtils::listDirectory(base + L"DB.FWX", true, false), (Paths{base + L"db.fwx"}));
    EXPECT_EQ(ZRFileUtils::listDirectory(base + L"db?fwx", true, false), (Paths{base + L"db.fwx"}));
    // The four files and the folder make five; the entries . and .. would make seven.
    EXPECT_EQ(ZRFileUtils::listDirectory(base + L"*", true, true).size(), 5u);
    EXPECT_TRUE(ZRFileUtils::listDirectory(base + L"*", false, false).empty());
    EXPECT_TRUE(ZRFileUtils::listDirectory(base + L"*.none", true, true).empty());
    EXPECT_TRUE(ZRFileUtils::listDirectory(base + L"missing/*", true, true).empty());
    EXPECT_TRUE(ZRFileUtils::listDirectory(L"", true, true).empty());
}

TEST(ZRFileUtils, FileTimesInUtc)
{
    fwktest::TemporaryFolder folder;
    const std::wstring file = folder.writeFile("times.txt", "x");
    // 2021-03-04 05:06:07.890 UTC last access, 2022-11-12 13:14:15.5 UTC last write.
    const timespec times[2] = {{1614834367, 890000000}, {1668258855, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder.path() / "times.txt").c_str(), times, 0), 0);

    SYSTEMTIME created, accessed, written;
    // The path goes in with quotes around it, which the call has to take off before it looks for
    // the file.
    ASSERT_TRUE(ZRFileUtils::getCreationDate(L"\"" + file + L"\"", created, accessed, written));
    // The third field is the day of the week counted from Sunday as 0: 4 March 2021 was a
    // Thursday, hence 4 followed by the day 4.
    EXPECT_EQ(accessed, (SYSTEMTIME{2021, 3, 4, 4, 5, 6, 7, 890}));
    EXPECT_EQ(written, (SYSTEMTIME{2022, 11, 6, 12, 13, 14, 15, 500}));
    // Either the file system's creation time (just now) or, where it keeps none, the last write.
    EXPECT_GE(created.wYear, 2022);
    SYSTEMTIME createdOnly;
    ASSERT_TRUE(ZRFileUtils::getCreationTime(file, createdOnly));
    EXPECT_EQ(createdOnly, created);
}

TEST(ZRFileUtils, FileTimesBeyondTheCalendarAreRefused)
{
    // tmpfs keeps any 64-bit time, where most disk file systems clamp it.
    const fwktest::ScopedEnv shm("TMPDIR", "/dev/shm");
    // Made after TMPDIR is set, so that it is placed in /dev/shm.
    fwktest::TemporaryFolder folder;
    if (folder.path().empty())
        GTEST_SKIP() << "no /dev/shm here";
    const std::wstring file = folder.writeFile("future.txt");
    // Year 65000 or so, past the 64-bit FILETIME; and the last second a time_t can hold.
    for (const time_t seconds : {time_t{2000000000000}, time_t{INT64_MAX}}) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        struct stat info {};
        // The time is read back because a file system may accept the call and still store another
        // value; the refusal below means something only if the exact time was kept.
        if (::utimensat(AT_FDCWD, (folder.path() / "future.txt").c_str(), times, 0) != 0 ||
            ::stat((folder.path() / "future.txt").c_str(), &info) != 0 || info.st_mtim.tv_sec != seconds)
            GTEST_SKIP() << "this file system does not keep such times";
        SYSTEMTIME created, accessed, written;
        EXPECT_FALSE(ZRFileUtils::getCreationDate(file, created, accessed, written)) << seconds;
    }
}

TEST(ZRFileUtils, FileTimesOfAMissingFileAreTraced)
{
    fwktest::TemporaryFolder folder;
    std::ostringstream trace;
    setTraceStream(&trace);
    SYSTEMTIME created;
    const bool found = ZRFileUtils::getCreationTime(folder.wide("missing"), created);
    // Detached right after the call, since the stream is local and later traces must not reach it
    // once it is gone.
    setTraceStream(nullptr);
    EXPECT_FALSE(found);
    // The message carries the name getCreationDate even though getCreationTime was called.
    EXPECT_NE(trace.str().find("ERROR: ZRFileUtils::getCreationDate: No such file or directory \n"), std::string::npos)
        << trace.str();
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the number after the bracket open.
    EXPECT_EQ(trace.str().rfind("INFO .\\zrfileutils(", 0), 0u) << trace.str();
}
