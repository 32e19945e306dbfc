/*
 * Covers the program settings as an XML file: what save writes, what load accepts, and what stays
 * untouched when either fails. Loading changes an existing object, so values that the file doesn't
 * mention survive from before. Both saving and loading also bring the desktop autostart entry in
 * line with run_with_windows, and the fixture therefore points the configuration folder at its own
 * temporary folder. The last tests need no file and check the list of recent databases and the
 * equality operator.
 */
#include <gtest/gtest.h>

#include "dataengine/AppSettings.h"
#include "tests/support/FileContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TemporaryFolder.h"

#include <tinyxml.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using namespace dataengine;
using fwktest::contentOf;

namespace {

// Databases saved without a password of their own for attached files carry this one; a different value
// would leave their attachments unreadable.
TEST(AppSettings, DefaultAttachmentPasswordKeepsItsValue)
{
    const std::wstring expected = L"FdpmslelWH~\x7F"
                                  L"mnfjt2";
    EXPECT_EQ(AppSettings().default_files_password, expected);
}

// Every test runs with its own configuration folder, so the autostart entry lands there.
class AppSettingsFile : public ::testing::Test {
protected:
    // The variable takes its value from m_Folder, so m_Folder has to stay declared before
    // m_Config: members are built in the order of their declaration.
    AppSettingsFile() : m_Config("XDG_CONFIG_HOME", m_Folder.path().c_str()) {}

    std::wstring settingsPath() const { return m_Folder.wide("Fernwick.xml"); }
    std::filesystem::path autostartPath() const { return m_Folder.path() / "autostart" / "Fernwick.desktop"; }

    // The settings come in by value and serve as the base that the file is read over, which lets a
    // test see what a document leaves alone. The result of load is dropped here, so tests of
    // refused files call load themselves.
    AppSettings loadText(const std::string& text, AppSettings settings = AppSettings())
    {
        settings.load(m_Folder.writeFile("given.xml", text));
        return settings;
    }

    fwktest::TemporaryFolder m_Folder;
    fwktest::ScopedEnv m_Config;
};

// Lists the direct children of the root in document order, repeats included. Text without a root
// gives an empty list, which then fails the comparison in the test.
std::vector<std::string> childNames(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> names;
    if (const TiXmlElement* root = document.RootElement())
        for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
            names.push_back(child->Value());
    return names;
}

TEST_F(AppSettingsFile, WritesTheTwentyTwoElementsInOrderWithoutDeclaration)
{
    AppSettings settings;
    settings.database_paths = {L"/data/new one.fwx", L"/data/old.fwx"};
    ASSERT_TRUE(settings.save(settingsPath()));

    const std::string text = contentOf(settingsPath());
    // rfind from position 0 matches at the very start or not at all, so this also shows that no
    // XML declaration comes before the root.
    EXPECT_EQ(text.rfind("<settings>", 0), 0u) << text;
    const std::vector<std::string> expected = {"database_paths", "hide_in_tray", "run_minimized",
        "run_with_windows", "database_folder_path", "ask_before_exit", "always_show_items_without_cats",
        "make_backup_copies_of_db", "autosave", "reset_search_from_when_cats_changed",
        "set_all_cats_when_search_form_reset", "use_colors_for_cats_tree", "enforce_category_assignment",
        "auto_search", "init_date_fields", "init_integer_fields", "database_conversion_warning",
        "decrypt_files_automatically", "forms_color", "lists_color", "last_csv_export_path",
        "last_files_export_path"};
    EXPECT_EQ(childNames(text), expected);
    EXPECT_NE(text.find("<database_path>/data/new one.fwx</database_path>"), std::string::npos);
    EXPECT_NE(text.find("<hide_in_tray>1</hide_in_tray>"), std::string::npos);
    EXPECT_NE(text.find("<run_minimized>0</run_minimized>"), std::string::npos);
    EXPECT_NE(text.find("<forms_color red=\"255\" green=\"255\" blue=\"255\" />"), std::string::npos);
    // The password for attached files is a member of the settings but must not end up in this
    // plain text file.
    EXPECT_EQ(text.find("files_password"), std::string::npos);
}

TEST_F(AppSettingsFile, EveryStoredMemberReadsBackAndTheTreeColoursStartFromTheirDefaults)
{
    AppSettings edited;
    edited.hide_in_tray = false;
    edited.run_minimized = true;
    // The paths here and below carry an ampersand, angle brackets, quotes and accented letters,
    // which have to be escaped or encoded on the way out and restored on the way in.
    edited.database_folder_path = L"/home/a & b/<dbs>";
    // The empty second path must come back as an entry of its own and not be skipped.
    edited.database_paths = {L"/d/\u00e9t\u00e9.fwx", L""};
    edited.ask_before_exit = false;
    edited.always_show_items_without_cats = true;
    edited.make_backup_copies_of_db = true;
    edited.autosave = false;
    edited.reset_search_from_when_cats_changed = false;
    edited.set_all_cats_when_search_form_reset = false;
    edited.use_colors_for_cats_tree = false;
    edited.enforce_category_assignment = false;
    edited.auto_search = false;
    edited.init_date_fields = false;
    edited.init_integer_fields = false;
    edited.database_conversion_warning = true;
    edited.decrypt_files_automatically = false;
    edited.forms_color = Color(zrplatform::RGB(1, 2, 3));
    edited.lists_color = Color(zrplatform::RGB(4, 5, 6));
    edited.filter_mode_color = Color(zrplatform::RGB(7, 8, 9));
    edited.assign_mode_color = Color(zrplatform::RGB(10, 11, 12));
    edited.last_csv_export_path = L"/tmp/\"x\".csv";
    edited.last_files_export_path = L"";
    ASSERT_TRUE(edited.save(settingsPath()));

    AppSettings read;
    // Starting from some text proves that an empty element overwrites the old value with an empty
    // one.
    read.last_files_export_path = L"not read over";
    EXPECT_TRUE(read.load(settingsPath()));
    AppSettings expected = edited;
    // The two tree colours are not among the stored elements, so the reader keeps its defaults and
    // the edited values are lost.
    expected.filter_mode_color = AppSettings().filter_mode_color;
    expected.assign_mode_color = AppSettings().assign_mode_color;
    EXPECT_TRUE(read == expected);
    // The equality operator passes over the recent list, the folder and the decryption flag, so
    // these three need checks of their own.
    EXPECT_EQ(read.database_paths, edited.database_paths);
    EXPECT_EQ(read.database_folder_path, edited.database_folder_path);
    EXPECT_EQ(read.decrypt_files_automatically, false);
    EXPECT_EQ(read.filter_mode_color, Color(zrplatform::RGB(236, 252, 228)));
    EXPECT_EQ(read.assign_mode_color, Color(zrplatform::RGB(252, 234, 228)));
}

TEST_F(AppSettingsFile, AFlagChangesOnlyForARunOfDigits)
{
    struct Case {
        const char* element;
        bool before;
        bool after;
    };
    // The value before is picked so that a wrong reading would show: \"yes\" taken as 0 would turn
    // true into false, and \"-1\" taken as a number would turn false into true. A run of digits is
    // false when its value is 0, however many zeros it has, and true otherwise, so 010 is true. A
    // sign, letters or no text at all leave the flag as it was.
    const Case cases[] = {
        {"<autosave>yes</autosave>", true, true},   {"<autosave>-1</autosave>", false, false},
        {"<autosave>+1</autosave>", false, false},  {"<autosave></autosave>", false, false},
        {"<autosave/>", true, true},                {"<autosave>0</autosave>", true, false},
        {"<autosave>000</autosave>", true, false},  {"<autosave>7</autosave>", false, true},
        {"<autosave>010</autosave>", false, true},
    };
    for (const Case& c : cases) {
        AppSettings before;
        before.autosave = c.before;
        const AppSettings read = loadText(std::string("<settings>") + c.element + "</settings>", before);
        EXPECT_EQ(read.autosave, c.after) << c.element;
    }
}

TEST_F(AppSettingsFile, MissingKeysKeepTheirValuesAndAnyRootNameIsRead)
{
    AppSettings before;
    before.database_folder_path = L"/kept";
    before.database_paths = {L"/first.fwx"};
    const AppSettings empty = loadText("<settings/>", before);
    EXPECT_TRUE(empty == before);
    // Checked apart, because the comparison above would not notice a changed folder.
    EXPECT_EQ(empty.database_folder_path, L"/kept");

    // The name of the root plays no part in reading. An absent element keeps the old value, but a
    // present, empty one sets a text to empty, unlike a flag, which stays as it was.
    const AppSettings other = loadText(
        "<options><database_paths><database_path>/a.fwx</database_path><database_path/></database_paths>"
        "<database_folder_path/><ask_before_exit>0</ask_before_exit></options>",
        before);
    EXPECT_FALSE(other.ask_before_exit);
    EXPECT_EQ(other.database_folder_path, L"");
    // Read paths are appended to the list as it stands.
    EXPECT_EQ(other.database_paths, (std::deque<std::wstring>{L"/first.fwx", L"/a.fwx", L""}));
}

TEST_F(AppSettingsFile, AColourMissingAnAttributeKeepsWhatWasReadBeforeIt)
{
    // The attributes are read in the order red, green, blue, and reading stops at the first one
    // missing. Red becomes 1, green is absent, and so the blue value 3 is no longer taken and 255
    // stays.
    const AppSettings read = loadText("<settings><lists_color red=\"1\" blue=\"3\"/></settings>");
    EXPECT_EQ(read.lists_color, Color(zrplatform::RGB(1, 255, 255)));
}

TEST_F(AppSettingsFile, AnEmptyRecentListWritesAnEmptyElementAndReadsBackEmpty)
{
    ASSERT_TRUE(AppSettings().save(settingsPath()));
    EXPECT_NE(contentOf(settingsPath()).find("<database_paths />"), std::string::npos);
    AppSettings read;
    EXPECT_TRUE(read.load(settingsPath()));
    EXPECT_TRUE(read.database_paths.empty());
}

TEST_F(AppSettingsFile, ADamagedFileIsNotReadAndReportsFailure)
{
    AppSettings before;
    before.autosave = false;
    // An unclosed root, an empty file and a file with just a comment. The first one holds a
    // readable autosave of 1, so the check that the flag is still false shows that nothing is
    // applied from a document that fails to parse.
    for (const char* text : {"<settings><autosave>1</autosave>", "", "<!-- nothing -->"}) {
        AppSettings read = before;
        EXPECT_FALSE(read.load(m_Folder.writeFile("given.xml", text))) << text;
        EXPECT_FALSE(read.autosave) << text;
    }
}

TEST_F(AppSettingsFile, AMissingFileReadsNothing)
{
    AppSettings read;
    read.autosave = false;
    EXPECT_FALSE(read.load(m_Folder.wide("absent.xml")));
    EXPECT_FALSE(read.autosave);
}

TEST_F(AppSettingsFile, TheOldFileSurvivesAFailedWrite)
{
    AppSettings old;
    old.database_folder_path = L"/old";
    ASSERT_TRUE(old.save(settingsPath()));
    const std::string before = contentOf(settingsPath());

    AppSettings large;
    // 4096 characters are well above the limit of 1024 bytes set below, so the write can't
    // complete.
    large.database_folder_path = std::wstring(4096, L'x');
    // A file size limit below the new file's size makes the write fail half-way, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Crossing the limit would normally end the process with SIGXFSZ; with the signal ignored, the
    // write returns an error that save can report. Just the soft limit is lowered, because a
    // process may raise that one again without special rights.
    rlimit small = saved;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked later, so that the limit and the signal handling are back to
    // normal before a failing check has to write its own output.
    const bool saved_ok = large.save(settingsPath());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(contentOf(settingsPath()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Folder.path()), {}), 1)
        << "nothing is left beside the settings file";

    // A missing folder makes save fail; it is not created.
    EXPECT_FALSE(old.save(m_Folder.wide("no such folder/Fernwick.xml")));
}

TEST_F(AppSettingsFile, TheAutostartEntryFollowsTheSettingAndGoesAlone)
{
    std::filesystem::create_directories(autostartPath().parent_path());
    // A second entry in the same folder, to show that removal takes the program's own file and
    // leaves its neighbours.
    const std::filesystem::path neighbour = autostartPath().parent_path() / "other.desktop";
    std::ofstream(neighbour) << "[Desktop Entry]\n";

    AppSettings settings;
    settings.run_with_windows = true;
    ASSERT_TRUE(settings.save(settingsPath()));
    const std::string entry = contentOf(autostartPath());
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    // The command is an absolute path in quotes, so a program path with spaces still starts.
    EXPECT_NE(entry.find("\nExec=\"/"), std::string::npos) << entry;

    // A file whose root has no children still brings the entry in line.
    settings.run_with_windows = false;
    // Changing the member alone touches nothing on disk; the entry goes when the settings are next
    // loaded or saved.
    EXPECT_TRUE(std::filesystem::exists(autostartPath()));
    const AppSettings read = loadText("<settings/>", settings);
    EXPECT_FALSE(std::filesystem::exists(autostartPath()));
    EXPECT_TRUE(std::filesystem::exists(neighbour));
    EXPECT_FALSE(read.run_with_windows);

    // With nothing to remove the entry is in line already.
    EXPECT_TRUE(read.updateRunAtStartup());
}

TEST(AppSettingsRecent, AddingKeepsTenNewestFirstEachOnce)
{
    AppSettings settings;
    for (int i = 1; i <= 11; ++i)
        settings.addRecentDatabase(L"/db" + std::to_wstring(i));
    // Of eleven additions the oldest, /db1, has dropped off the end.
    ASSERT_EQ(settings.database_paths.size(), 10u);
    EXPECT_EQ(settings.database_paths.front(), L"/db11");
    EXPECT_EQ(settings.database_paths.back(), L"/db2");

    // A path already listed moves to the front instead of being added again, so the size stays 10
    // and /db2 is not pushed out.
    settings.addRecentDatabase(L"/db5");
    EXPECT_EQ(settings.database_paths.size(), 10u);
    EXPECT_EQ(settings.database_paths.front(), L"/db5");
    EXPECT_EQ(settings.database_paths.back(), L"/db2");
    EXPECT_EQ(std::count(settings.database_paths.begin(), settings.database_paths.end(), L"/db5"), 1);

    // Paths are compared with regard to case, so this is a new entry. It pushes /db2 out, which
    // keeps the size at 10, and one removal then leaves 9. Removing a path that isn't listed has
    // no effect.
    settings.addRecentDatabase(L"/DB5");
    EXPECT_EQ(settings.database_paths[0], L"/DB5");
    EXPECT_EQ(settings.database_paths[1], L"/db5");

    settings.removeRecentDatabase(L"/db5");
    settings.removeRecentDatabase(L"/absent");
    EXPECT_EQ(std::count(settings.database_paths.begin(), settings.database_paths.end(), L"/db5"), 0);
    EXPECT_EQ(settings.database_paths.size(), 9u);
}

TEST(AppSettingsEquality, IgnoresTheFolderTheRecentListAndDecryptionOnly)
{
    // Each function changes one member of a default object, so a result can be traced to that
    // member alone.
    const std::vector<std::pair<const char*, std::function<void(AppSettings&)>>> ignored = {
        {"folder", [](AppSettings& s) { s.database_folder_path = L"/x"; }},
        {"recent", [](AppSettings& s) { s.database_paths.push_back(L"/x"); }},
        {"decrypt", [](AppSettings& s) { s.decrypt_files_automatically = false; }},
    };
    for (const auto& [name, change] : ignored) {
        AppSettings changed;
        change(changed);
        EXPECT_TRUE(changed == AppSettings()) << name;
    }
    // The two tree colours do count here although they are not written to the file, so settings
    // that differ in them compare as unequal before saving and may be equal after loading.
    const std::vector<std::pair<const char*, std::function<void(AppSettings&)>>> compared = {
        {"filter colour", [](AppSettings& s) { s.filter_mode_color.green = 0; }},
        {"assign colour", [](AppSettings& s) { s.assign_mode_color.red = 0; }},
        {"tray", [](AppSettings& s) { s.hide_in_tray = false; }},
        {"lists colour", [](AppSettings& s) { s.lists_color.blue = 0; }},
        {"files export", [](AppSettings& s) { s.last_files_export_path = L"/x"; }},
    };
    for (const auto& [name, change] : compared) {
        AppSettings changed;
        change(changed);
        EXPECT_FALSE(changed == AppSettings()) << name;
    }
}

} // namespace
