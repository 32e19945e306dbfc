/*
 * Checks how trace lines are formatted and when they are written. The tests build a context whose
 * time is fixed at 0, then either send a message to a string stream installed through
 * setTraceStream or let formatTraceLine rewrite a string in place. The installed stream is shared
 * state, so the fixture takes it out again after each test.
 */
#include "common/ZRTrace.h"

#include "tests/support/SystemTimes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

using namespace zrcommon;

namespace {

class TraceTest : public ::testing::Test {
protected:
    void TearDown() override { setTraceStream(nullptr); }

    static ZRTraceContext epochContext(const char* source, int line)
    {
        ZRTraceContext context(source, line);
        context.time = 0;
        return context;
    }

private:
    // Time 0 prints as midnight of 1 January 1970 just in a zone without an offset, so the zone is
    // pinned for the whole test.
    fwktest::ScopedTimeZone m_Zone{"UTC"};
};

} // namespace

TEST_F(TraceTest, SilentWithoutStream)
{
    std::ostringstream out;
    setTraceStream(&out);
    setTraceStream(nullptr);
    traceMessage(epochContext(".\\zrthread", 1), L"Thread done.\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(TraceTest, WritesOneInfoLineWithItsArguments)
{
    std::ostringstream out;
    setTraceStream(&out);
    traceMessage(epochContext(".\\zrthread", 42), L"ThreadPool: adding thread {%s, %d}\n", L"FileLoaderThread", 7);
    // The %s in the source name must come out as it stands, since the message alone is a format
    // string.
    traceMessage(epochContext(".\\zr%sthread", 3), L"two\nlines");
    EXPECT_EQ(out.str(), "INFO .\\zrthread(42) Thu Jan  1 00:00:00 1970:ThreadPool: adding thread {FileLoaderThread, 7} \n"
                         "INFO .\\zr%sthread(3) Thu Jan  1 00:00:00 1970:two lines \n");
}

TEST_F(TraceTest, LevelNames)
{
    const std::pair<int, std::wstring> cases[] = {
        {0, L"ERROR"}, {1, L"WARNING"}, {2, L"INFO"}, {3, L"DEBUG"}, {4, L"UNKNOWN"}, {-1, L"UNKNOWN"}};
    for (const auto& [level, name] : cases) {
        std::wstring line = L"x";
        formatTraceLine(epochContext("s", 1), line, level);
        EXPECT_EQ(line, name + L" s(1) Thu Jan  1 00:00:00 1970:x \n");
    }
}

TEST_F(TraceTest, SourceNameMustBeUtf8)
{
    std::wstring line = L"x";
    formatTraceLine(epochContext(".\\zr\xC3\xA9", 1), line, TRACE_INFO);
    EXPECT_EQ(line, L"INFO .\\zr\u00e9(1) Thu Jan  1 00:00:00 1970:x \n");
    // 0xFF occurs nowhere in UTF-8, 0xC3 lacks its second byte, and 0xC0 0xAF is an overlong
    // slash.
    for (const char* broken : {".\\zr\xFF", ".\\zr\xC3", ".\\zr\xC0\xAF"}) {
        line = L"x";
        try {
            formatTraceLine(epochContext(broken, 1), line, TRACE_INFO);
            ADD_FAILURE() << "no exception for " << broken;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Conversion from ANSI to Unicode failed.");
        }
    }
}
