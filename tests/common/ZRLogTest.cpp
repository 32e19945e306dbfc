/*
 * Exercises the logger through its free functions: create it, add files and categories under
 * numeric ids, route a category to a file, print, and read the file back. There is one logger at a
 * time, so a test must destroy its own before the next test can create another. A route needs both
 * its category and its file to exist already. Written lines carry the current time and are mostly
 * matched by regular expression; only the layout test works with a fixed time.
 */
#include "common/ZRLog.h"

#include "tests/support/FileContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using fwktest::contentOf;

namespace {

std::tm novemberThird2008At1405()
{
    // tm counts years from 1900 and months from 0, so 108 and 10 mean November 2008.
    std::tm t{};
    t.tm_year = 108;
    t.tm_mon = 10;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 5;
    return t;
}

struct LineCase {
    bool showTime, showDate, showCategory;
    std::string message;
    std::string expected;
};

// The shell's set-up: one truncated file and four categories routed to it.
class ZRLogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        // Each test gets a folder of its own.
        char pattern[] = "/tmp/zrlogtest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        logPath = dir / "errors.log";
        ASSERT_NE(ZRLogCreate(), nullptr);
        // Mode 2 truncates the file and mode 1 appends to it. File ids and category ids are
        // separate, so 10002 can stand for this file and for the ERROR category as well.
        ASSERT_TRUE(ZRLogAddFile(10002, logPath.string(), 2));
        for (auto [id, name] : {std::pair{10002, "ERROR"}, {2001, "GUI ERROR"}, {10003, "WARNING"}, {10001, "Info"}}) {
            // The category must be added before it is routed, because a route for an unknown
            // category is refused.
            ASSERT_TRUE(ZRLogAddCategory(id, name));
            ASSERT_TRUE(ZRLogRouteCategory(id, 10002));
        }
    }

    void TearDown() override
    {
        // An empty version means that no logger exists, for instance when SetUp stopped early.
        // Destroying without a logger would print an error.
        if (!ZRLogGetVersion().empty())
            ZRLogDestroy();
        fs::remove_all(dir);
    }

    std::string logText() const { return contentOf(logPath); }

    fs::path dir;
    fs::path logPath;
};

// Matches from the opening bracket to the blank after the year. A test appends the category name,
// the closing bracket and the message.
const std::string stamp = R"(\[\d\d:\d\d \d\d-\d\d-\d{4} )";

} // namespace

TEST(ZRLogFile, LineLayout)
{
    // CR and LF at the end are stripped in any mix and a single LF is added, so a message of line
    // breaks alone becomes an empty one. Without the category, the blank after the date stays.
    // With all three parts off there is no bracket, and the message passes through unchanged, its
    // own line break included.
    const LineCase cases[] = {
        {true, true, true, "Disk full", "[14:05 03-11-2008 ERROR] Disk full\n"},
        {true, true, true, "two breaks\r\n\r\n", "[14:05 03-11-2008 ERROR] two breaks\n"},
        {true, true, true, "\r\n\n\r", "[14:05 03-11-2008 ERROR] \n"},
        {true, true, true, "", "[14:05 03-11-2008 ERROR] \n"},
        {false, true, true, "m", "[03-11-2008 ERROR] m\n"},
        {true, true, false, "m", "[14:05 03-11-2008 ] m\n"},
        {false, false, true, "m\n", "[ERROR] m\n"},
        {false, false, false, "kept as is\r\n", "kept as is\r\n"},
    };
    for (const LineCase& c : cases) {
        ZRLogFile file;
        file.showTime = c.showTime;
        file.showDate = c.showDate;
        file.showCategory = c.showCategory;
        EXPECT_EQ(file.makeLine(c.message, "ERROR", novemberThird2008At1405()), c.expected)
            << c.showTime << c.showDate << c.showCategory << " " << c.message;
    }
}

TEST_F(ZRLogFixture, WritesEachLineAtOnceWithTheLocalTime)
{
    // The version is passed as an argument and not as the format, so a percent sign in it would be
    // printed as it is.
    ZRLogPrint(10001, "%s", ZRLogGetVersion().c_str());
    ZRLogPrint(10001, "Logging started...");
    ZRLogPrint(10002, "The database file is corrupted (error code %d)", 5);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char year[8];
    std::strftime(year, sizeof year, "%Y", &local);

    // The logger is still open here, so the lines must have reached the file by the time
    // ZRLogPrint returns.
    const std::string text = logText();
    EXPECT_TRUE(std::regex_match(text, std::regex(stamp + "Info\\] ZRLOG 1\\.1\n" + stamp + "Info\\] Logging started\\.\\.\\.\n" +
                                                  stamp + "ERROR\\] The database file is corrupted \\(error code 5\\)\n")))
        << text;
    // The minus sign before and the blank after pin the match to the year at the end of the date.
    EXPECT_NE(text.find(std::string("-") + year + " "), std::string::npos) << text;
}

TEST_F(ZRLogFixture, DropsLinesOfCategoriesWithoutRoute)
{
    EXPECT_TRUE(ZRLogAddCategory(10004, "Debug"));
    // Neither a category without a route nor an unknown id falls back to the existing file; both
    // lines vanish without an error.
    ZRLogPrint(10004, "registered, never routed");
    ZRLogPrint(1501, "never registered");
    EXPECT_EQ(logText(), "");
}

TEST_F(ZRLogFixture, CategoryIdsAndNamesAreUnique)
{
    // A name in use is refused even with a new id, and the failed route below shows that 10005 was
    // not registered. An id in use is refused as well and keeps its old name, so the printed line
    // still says ERROR.
    EXPECT_FALSE(ZRLogAddCategory(10005, "ERROR"));
    EXPECT_FALSE(ZRLogRouteCategory(10005, 10002)) << "the category does not exist";
    EXPECT_FALSE(ZRLogAddCategory(10002, "Other"));
    ZRLogPrint(10002, "x");
    EXPECT_TRUE(std::regex_match(logText(), std::regex(stamp + "ERROR\\] x\n")));
}

TEST_F(ZRLogFixture, RoutingTwiceWritesOnce)
{
    // SetUp has already made this route. If the second one were stored too, the line would appear
    // twice and the match over the whole text would fail.
    EXPECT_FALSE(ZRLogRouteCategory(10002, 10002));
    EXPECT_FALSE(ZRLogRouteCategory(10002, 77)) << "no such file";
    ZRLogPrint(10002, "once");
    EXPECT_TRUE(std::regex_match(logText(), std::regex(stamp + "ERROR\\] once\n")));
}

TEST_F(ZRLogFixture, RoutesToEveryFileOfTheCategory)
{
    const fs::path second = dir / "second.log";
    ASSERT_TRUE(ZRLogAddFile(5, second.string(), 1));
    // Category 10003 now has two routes, this one and the one from SetUp, while 10002 keeps its
    // single route. The first file therefore gets two lines and the second file one.
    ASSERT_TRUE(ZRLogRouteCategory(10003, 5));
    ZRLogPrint(10003, "both");
    ZRLogPrint(10002, "first only");
    EXPECT_TRUE(std::regex_match(logText(), std::regex(stamp + "WARNING\\] both\n" + stamp + "ERROR\\] first only\n")));
    EXPECT_TRUE(std::regex_match(contentOf(second), std::regex(stamp + "WARNING\\] both\n")));
}

TEST_F(ZRLogFixture, RefusesFilesThatCannotBeAdded)
{
    EXPECT_FALSE(ZRLogAddFile(10002, (dir / "again.log").string(), 1)) << "id in use";
    EXPECT_FALSE(ZRLogAddFile(3, "", 1));
    // Mode 3 is refused before the file is created, as the next check confirms.
    EXPECT_FALSE(ZRLogAddFile(3, (dir / "mode.log").string(), 3));
    EXPECT_FALSE(fs::exists(dir / "mode.log"));
    // The missing parent folder is not created, so opening fails. Id 3 must not stay registered
    // after that, or the route below would succeed.
    EXPECT_FALSE(ZRLogAddFile(3, (dir / "missing" / "x.log").string(), 2));
    EXPECT_TRUE(ZRLogAddCategory(42, "Orphan"));
    EXPECT_FALSE(ZRLogRouteCategory(42, 3)) << "the file failed to open";
    ZRLogPrint(42, "nowhere");
    EXPECT_EQ(logText(), "");
}

TEST_F(ZRLogFixture, AppendModeKeepsAndTruncateModeDropsEarlierText)
{
    // The temporary streams close at the end of their statements, so the earlier text is on disk
    // before the logger opens the files.
    std::ofstream(dir / "append.log") << "earlier\n";
    std::ofstream(dir / "truncate.log") << "earlier\n";
    ASSERT_TRUE(ZRLogAddFile(1, (dir / "append.log").string(), 1));
    ASSERT_TRUE(ZRLogAddFile(2, (dir / "truncate.log").string(), 2));
    ASSERT_TRUE(ZRLogRouteCategory(10001, 1));
    ASSERT_TRUE(ZRLogRouteCategory(10001, 2));
    ZRLogPrint(10001, "new");
    EXPECT_TRUE(std::regex_match(contentOf(dir / "append.log"), std::regex("earlier\n" + stamp + "Info\\] new\n")));
    EXPECT_TRUE(std::regex_match(contentOf(dir / "truncate.log"), std::regex(stamp + "Info\\] new\n")));
}

TEST_F(ZRLogFixture, WritesLongMessagesWhole)
{
    // The number after the long text shows that formatting went on to the end and did not stop at
    // some buffer size.
    const std::string longText(100000, 'x');
    ZRLogPrint(10002, "%s|%d", longText.c_str(), 7);
    const std::string text = logText();
    // Skips the stamp by its closing bracket and blank. The message contains neither, so the first
    // match is the right one.
    const size_t start = text.find("] ") + 2;
    EXPECT_EQ(text.substr(start), longText + "|7\n");
}

TEST_F(ZRLogFixture, LinesFromManyThreadsStayWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                ZRLogPrint(10003, "thread %d line %d", t, i);
        });
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(logText());
    std::string line;
    int count = 0;
    // Two lines mixed into one fail this expression, while lost or split lines change the count: 4
    // threads with 500 prints each give 2000.
    const std::regex whole(stamp + "WARNING\\] thread \\d line \\d+");
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
    }
    EXPECT_EQ(count, 2000);
}

TEST_F(ZRLogFixture, SecondCreateKeepsTheFirstLogger)
{
    // The refusal is printed to standard output, so the output is captured around the call. The
    // null result means only that no second logger was made; the first keeps its files and routes.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRLogCreate(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: ZRLog already initialized.\n");
    ZRLogPrint(10001, "still here");
    EXPECT_TRUE(std::regex_match(logText(), std::regex(stamp + "Info\\] still here\n")));
}

TEST(ZRLog, FreeFunctionsWithoutLoggerDoNothing)
{
    // Depends on no logger being alive at this point, which is why the other tests destroy theirs.
    EXPECT_EQ(ZRLogGetVersion(), "");
    EXPECT_FALSE(ZRLogAddFile(1, "/tmp/never-written.log", 2));
    EXPECT_FALSE(ZRLogAddCategory(1, "A"));
    EXPECT_FALSE(ZRLogRouteCategory(1, 1));
    ZRLogPrint(1, "dropped");
    testing::internal::CaptureStdout();
    ZRLogDestroy();
    // Unlike the message for a second create, this text ends without a line break.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: ZRLog is not initialized.");
}

TEST(ZRLog, DestroyEndsTheLoggerAndANewOneCanFollow)
{
    char pattern[] = "/tmp/zrlogtest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path path = fs::path(pattern) / "a.log";
    ASSERT_NE(ZRLogCreate(), nullptr);
    ASSERT_TRUE(ZRLogAddFile(1, path.string(), 2));
    ASSERT_TRUE(ZRLogAddCategory(7, "Info"));
    ASSERT_TRUE(ZRLogRouteCategory(7, 1));
    ZRLogPrint(7, "last");
    ZRLogDestroy();
    // The empty version shows that the logger is gone, while the file it wrote stays readable.
    EXPECT_EQ(ZRLogGetVersion(), "");
    EXPECT_TRUE(std::regex_match(contentOf(path), std::regex(stamp + "Info\\] last\n")));
    ASSERT_NE(ZRLogCreate(), nullptr) << "a new logger can follow";
    ZRLogDestroy();
    fs::remove_all(pattern);
}
