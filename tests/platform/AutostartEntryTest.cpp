/*
 * Checks the text of a desktop entry's Exec value and the life of the entry file on disk. The
 * second test points XDG_CONFIG_HOME at a temporary folder before it uses the entry, which then
 * goes from missing to written to removed there and not in the user's own autostart folder.
 */
#include <gtest/gtest.h>

#include "platform/AutostartEntry.h"
#include "tests/support/FileContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TemporaryFolder.h"

using zrplatform::AutostartEntry;

namespace {

TEST(AutostartEntry, ExecQuotesThePathAndEscapesItByTheDesktopEntryRules)
{
    // Two escapings follow each other: a backslash in the path becomes two inside the quotes and
    // four in the file. A percent sign is doubled, as a single one would begin a field code.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/opt/fwk/fwk", L"\"/opt/fwk/fwk\""},
        {L"/opt/my apps/fwk", L"\"/opt/my apps/fwk\""},
        // Inside the quotes " and $ take a backslash, which the value's own escaping doubles.
        {L"/opt/a\"b/fwk", L"\"/opt/a\\\\\"b/fwk\""},
        {L"/opt/$HOME/fwk", L"\"/opt/\\\\$HOME/fwk\""},
        {L"/opt/`x`", L"\"/opt/\\\\`x\\\\`\""},
        {L"/opt/a\\b", L"\"/opt/a\\\\\\\\b\""},
        {L"/opt/100%/fwk", L"\"/opt/100%%/fwk\""},
        {L"/opt/a\nb", L"\"/opt/a\\nb\""},
    };
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(AutostartEntry::execValue(path), exec);
}

TEST(AutostartEntry, WritesAndRemovesOnlyItsOwnFile)
{
    fwktest::TemporaryFolder folder;
    fwktest::ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
    const AutostartEntry entry(L"Fernwick");
    EXPECT_FALSE(entry.exists());
    // Removing an entry that was not written counts as success.
    EXPECT_TRUE(entry.remove());

    ASSERT_TRUE(entry.write(L"/opt/my \"apps\"/$fwk"));
    EXPECT_EQ(entry.filePath(), folder.wide("autostart/Fernwick.desktop"));
    EXPECT_EQ(fwktest::contentOf(folder.path() / "autostart/Fernwick.desktop"),
              "[Desktop Entry]\nType=Application\nName=Fernwick\n"
              "Exec=\"/opt/my \\\\\"apps\\\\\"/\\\\$fwk\"\n");

    folder.writeFile("autostart/Other.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "autostart/Other.desktop"));
}

} // namespace
