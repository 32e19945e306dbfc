/*
 * Checks that the library's log function stays silent without a logger, writes a long line whole,
 * and keeps the first logger it was given when a second one follows.
 */
#include "zrimex/ZRIMEXLog.h"

#include "common/ZRLog.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

TEST(ZRIMEXLogTest, LogsWholeLinesThroughTheFirstLoggerHandedOver)
{
    // Nothing to log to yet: no output, no error.
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE, "before %d", 1);

    fwktest::TemporaryFolder folder;
    // The library keeps the logger for the rest of the process, as the program's lives until its end.
    static ZRLog first;
    static ZRLog second;
    for (ZRLog* log : {&first, &second}) {
        ASSERT_TRUE(log->createMutex());
        ASSERT_TRUE(log->addCategory(zrimex::LOG_PRINT_ENGINE, "Print"));
    }
    ASSERT_TRUE(first.addFile(1, (folder.path() / "first.log").string(), 2));
    ASSERT_TRUE(second.addFile(1, (folder.path() / "second.log").string(), 2));
    ASSERT_TRUE(first.routeCategory(zrimex::LOG_PRINT_ENGINE, 1));
    ASSERT_TRUE(second.routeCategory(zrimex::LOG_PRINT_ENGINE, 1));

    // The order decides: the second pointer must be ignored, which the missing text in second.log
    // shows at the end.
    ZRIMEXSetLogPointer(&first);
    ZRIMEXSetLogPointer(&second);
    // Ten thousand characters, with a bar after them, reveal a line that was cut.
    const std::string longText(10000, 'q');
    zrimex::imexLog(zrimex::LOG_PRINT_ENGINE, "{ZRPrintout::prepare} %s|", longText.c_str());
    // Closed before reading, so that what was written is in the files.
    first.closeAllFiles();
    second.closeAllFiles();

    const std::string logged = fwktest::contentOf(folder.path() / "first.log");
    EXPECT_NE(logged.find("{ZRPrintout::prepare} " + longText + "|"), std::string::npos);
    EXPECT_EQ(logged.find("before"), std::string::npos);
    EXPECT_EQ(fwktest::contentOf(folder.path() / "second.log").find("qqq"), std::string::npos);
}
