/*
 * Checks that wide names and file system paths turn into each other without loss when the names go
 * beyond ASCII. It compares the UTF-8 bytes first, then creates a real file and reads its name
 * back from the folder.
 */
#include "platform/FilePath.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zrplatform;

// The test program runs under the "C" locale, as the program's engine threads do.
TEST(FilePath, NamesBeyondAsciiAreUtf8BytesBothWays)
{
    const std::wstring name = L"\u00dcn\u00ef c\u00f6d\u00e9 dir/\u00c4rger db \U0001F4C1.fwx";
    // The literal is split before the "d" because that letter is a hex digit and would be read as
    // part of the \xb6 escape.
    EXPECT_EQ(toFilePath(name).native(),
              "\xc3\x9cn\xc3\xaf c\xc3\xb6"
              "d\xc3\xa9 dir/\xc3\x84rger db \xf0\x9f\x93\x81.fwx");
    EXPECT_EQ(fromFilePath(toFilePath(name)), name);
    EXPECT_EQ(toFilePath(name).filename(), toFilePath(L"\u00c4rger db \U0001F4C1.fwx"));

    fwktest::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / toFilePath(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    EXPECT_TRUE(std::filesystem::exists(toFilePath(fromFilePath(file))));
    EXPECT_EQ(fromFilePath(std::filesystem::directory_iterator(file.parent_path())->path().filename()),
              L"\u00c4rger db \U0001F4C1.fwx");
}
