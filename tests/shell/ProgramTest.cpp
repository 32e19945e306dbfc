// The program as the user starts it: its exit codes, its log and its settings file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "dataengine/Data.h"
#include "platform/FilePath.h"
#include "tests/shell/ProgramRun.h"

using shelltest::ProgramRun;

namespace {

// Built from the folder of the test binary and not from the current directory, so the tests can be
// started from anywhere. It relies on the build placing app beside the test binary's folder.
std::filesystem::path fwkPath()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "app" / "fwk";
}

// The messages of the log's lines, without their time and category.
std::vector<std::string> logMessages(const std::string& text)
{
    // A line such as "[... Info] ZRLOG 1.1" becomes "ZRLOG 1.1". The cut is at the first "] ", so
    // a later one inside the message stays, and a line without any is kept whole.
    std::vector<std::string> messages;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t end = line.find("] ");
        messages.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return messages;
}

// Compares whole messages, not parts of them, so the expected text must match to the last
// character.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Names of the root's direct children in document order, without their values. Text that has no
// root element gives an empty list, which then fails the comparison with the expected names.
std::vector<std::string> settingsElements(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> names;
    if (const TiXmlElement* root = document.RootElement())
        for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
            names.push_back(child->Value());
    return names;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(fwkPath())) << "build the program fwk first"; }
    // GoogleTest builds a new fixture for each test, so no log or settings file carries over
    // between tests. Runs within one test share the folders, which the test with the second
    // instance depends on.
    ProgramRun m_Run{fwkPath()};
};

TEST_F(ProgramTest, AFirstStartWritesTheSettingsAndTheLogAndAMissingTemplateEndsWithOne)
{
    const QString missing = m_Run.folder("home") + QStringLiteral("/my databases/no such.fwx");
    const shelltest::ProgramResult result = m_Run.run({QStringLiteral("-CreateTemplate"), missing});
    // False when the program was still running after the 30 seconds that run() waits, as it would
    // be with a window open.
    ASSERT_TRUE(result.finished) << "no window: the program ends by itself";
    EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();

    const std::vector<std::string> log = logMessages(m_Run.logText());
    // Guards the fixed positions read below: two opening lines, the error and the closing line
    // make four.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "ZRLOG 1.1");
    EXPECT_EQ(log[1], "Logging started...");
    // The path with its blanks is one value.
    EXPECT_TRUE(contains(log, "Cannot find path " + missing.toStdString() + ", template cration failed."));
    EXPECT_EQ(log.back(), "Logging ended.");
    // rfind with position 0 can match only at the start, so this says that the raw text begins
    // with a bracket.
    EXPECT_EQ(m_Run.logText().rfind("[", 0), 0u);
    EXPECT_NE(m_Run.logText().find(" Info] ZRLOG 1.1\n"), std::string::npos);

    // The vectors are compared whole, so order counts as well as names. A setting that is added,
    // dropped or moved in the written file needs the same change here.
    const std::vector<std::string> expected = {"database_paths", "hide_in_tray", "run_minimized",
        "run_with_windows", "database_folder_path", "ask_before_exit", "always_show_items_without_cats",
        "make_backup_copies_of_db", "autosave", "reset_search_from_when_cats_changed",
        "set_all_cats_when_search_form_reset", "use_colors_for_cats_tree", "enforce_category_assignment",
        "auto_search", "init_date_fields", "init_integer_fields", "database_conversion_warning",
        "decrypt_files_automatically", "forms_color", "lists_color", "last_csv_export_path",
        "last_files_export_path"};
    EXPECT_EQ(settingsElements(m_Run.settingsText()), expected);
}

TEST_F(ProgramTest, TheTemplateOptionWithASlashFailsToParseAndEndsWithTwo)
{
    // With the slash both words are taken as plain values, hence the two values in the error
    // below. The exit code 2 tells a parse failure from the 1 that a missing path gives.
    const shelltest::ProgramResult result = m_Run.run({QStringLiteral("/CreateTemplate"), QStringLiteral("x")});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> log = logMessages(m_Run.logText());
    EXPECT_TRUE(contains(log, "Parsing command line failed (fwk /CreateTemplate x)"));
    EXPECT_TRUE(contains(log, "Command line error: Expected up to 1 values, found 2"));
    EXPECT_EQ(log.back(), "Logging ended.");
}

TEST_F(ProgramTest, TheTemplateOptionEndsWithTheConversionsResult)
{
    // The blanks in the folder and file names check that the path reaches the program as a single
    // argument.
    std::filesystem::create_directories(m_Run.path("home/a b"));
    const std::filesystem::path database = m_Run.path("home/a b/My Notes.fwx");
    {
        // The writer lives in its own block, so it is gone before the program opens the same file.
        dataengine::Data writer(true);
        ASSERT_EQ(writer.runUpdate(true, zrplatform::fromFilePath(database)), 0);
    }
    shelltest::ProgramResult result =
        m_Run.run({QStringLiteral("-CreateTemplate"), QString::fromStdString(database.string())});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(dataengine::Data(true).checkTemplate(zrplatform::fromFilePath(database)), 0)
        << "the file is a template now";

    const std::filesystem::path junk = m_Run.path("home/a b/not a database.fwx");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is copied below.
    std::ofstream(junk) << "these bytes are no database";
    const std::filesystem::path copy = m_Run.path("home/copy.fwx");
    std::filesystem::copy_file(junk, copy);
    // The expected code is not written down but taken from the same conversion run in this
    // process. It works on a copy, so the program gets the junk file untouched.
    const int expected = dataengine::Data(true).makeTemplate(zrplatform::fromFilePath(copy));
    // Without this a conversion that accepted the junk would make the comparison below pass with 0
    // and prove nothing about failures.
    ASSERT_NE(expected, 0);
    result = m_Run.run({QStringLiteral("-CreateTemplate"), QString::fromStdString(junk.string())});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, expected);
}

TEST_F(ProgramTest, ASecondInstanceAddsToTheRunningInstancesLogInsteadOfEmptyingIt)
{
    // The first instance runs: nothing was ever opened, so its wizard waits for the user.
    const std::unique_ptr<QProcess> first = m_Run.start({});
    // The first instance must have opened the log before the second starts, or there would be no
    // running log to add to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Run.logText().find("Logging started...") != std::string::npos; },
                                20000));
    // Taken while the first instance runs. The shared log must later begin with exactly this text.
    const std::string firstLines = m_Run.logText();

    const QString missing = m_Run.folder("home") + QStringLiteral("/none.fwx");
    const shelltest::ProgramResult second = m_Run.run({QStringLiteral("-CreateTemplate"), missing});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 1);
    const std::string shared = m_Run.logText();
    EXPECT_EQ(shared.rfind(firstLines, 0), 0u) << shared;
    const std::vector<std::string> lines = logMessages(shared);
    EXPECT_TRUE(contains(lines, "Cannot find path " + missing.toStdString() + ", template cration failed."));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Logging started..."), 2);
    // If the log were emptied under a writer that keeps its old file position, that writer's next
    // line would leave a gap of zero bytes before it.
    EXPECT_EQ(shared.find('\0'), std::string::npos);
    // The process must be gone, not just told to end, before the next start, which is to find no
    // other instance.
    first->kill();
    first->waitForFinished();

    // With no other instance left, a start begins the log afresh.
    ASSERT_TRUE(m_Run.run({QStringLiteral("-CreateTemplate"), missing}).finished);
    const std::vector<std::string> fresh = logMessages(m_Run.logText());
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(fresh.front(), "ZRLOG 1.1");
    // One start message here against two above shows that the old lines were dropped.
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "Logging started..."), 1);
}

TEST_F(ProgramTest, AProgramFolderItMayNotWriteKeepsItsLogInTheStateFolder)
{
    // The test depends on the mode set below being a real barrier, which it is not for a child
    // that keeps root's capabilities.
    if (!fwktest::PermissionsEnforced::childrenObeyModes())
        GTEST_SKIP() << "the program would not obey file modes here";
    m_Run.obeyFileModes();
    // Without write permission on bin the program cannot create its logs folder there.
    ASSERT_EQ(::chmod(m_Run.path("bin").c_str(), 0555), 0);
    const QString missing = m_Run.folder("home") + QStringLiteral("/none.fwx");
    // The mode is put back straight after the run and ahead of the first ASSERT that could leave
    // the test, so that the temporary folder can be cleared.
    const shelltest::ProgramResult result = m_Run.run({QStringLiteral("-CreateTemplate"), missing});
    ::chmod(m_Run.path("bin").c_str(), 0755);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
    EXPECT_FALSE(std::filesystem::exists(m_Run.path("bin/logs")));
    const std::vector<std::string> log = logMessages(fwktest::contentOf(m_Run.path("state/Fernwick/logs/errors.log")));
    EXPECT_TRUE(contains(log, "Cannot find path " + missing.toStdString() + ", template cration failed."));
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLine)
{
    // start() first sets the offscreen platform and then applies these changes, so taking the
    // variable away wins. The other three are removed so that no session of the machine running
    // the tests is found.
    const shelltest::ProgramResult result =
        m_Run.run({}, {{QStringLiteral("QT_QPA_PLATFORM"), std::nullopt},
                       {QStringLiteral("DISPLAY"), std::nullopt},
                       {QStringLiteral("WAYLAND_DISPLAY"), std::nullopt},
                       {QStringLiteral("XDG_SESSION_TYPE"), std::nullopt}});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    // Standard output and error are merged by start(), so a further line from Qt on either of them
    // would also fail this.
    EXPECT_EQ(result.output.toStdString(),
              "Fernwick needs a graphical session: no X11 or Wayland display could be opened.\n");
}

} // namespace
