/*
 * Checks the helpers that ask the system about the program, its folders, the environment, the
 * locale and the version. Since the answers come from outside, most tests first set the variable
 * or error code in question and then compare the result. Scoped variables and temporary folders
 * confine those changes to one test.
 */
#include "common/ZRAppUtils.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace zrcommon;
using fwktest::ScopedEnv;

// glibc keeps the LOCPATH search list of newlocale for good; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// Makes the locale in the folder with localedef when the system has its sources; false when it cannot.
bool compileLocale(const fwktest::TemporaryFolder& folder, const std::string& input)
{
    // The target is named like the LC_ALL value used later, for example de_DE.UTF-8, so that it
    // can be found through LOCPATH. The path is quoted because it may contain spaces.
    const std::string command = "localedef -i " + input + " -f UTF-8 '" + (folder.path() / (input + ".UTF-8")).string() +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace

TEST(ZRAppUtils, ProgramFolderAndName)
{
    EXPECT_EQ(ZRAppUtils::getAppFileName(), L"test_common");
    const std::wstring folder = ZRAppUtils::getAppDirectory();
    ASSERT_FALSE(folder.empty());
    // The folder comes without a closing slash, so callers add their own, as is done below.
    EXPECT_NE(folder.back(), L'/');
    struct stat info {};
    const std::string program = std::string(folder.begin(), folder.end()) + "/test_common";
    EXPECT_EQ(::stat(program.c_str(), &info), 0);
}

TEST(ZRAppUtils, RandomStringDrawsDigitsAndLettersUpToY)
{
    EXPECT_EQ(ZRAppUtils::randomString(0), L"");
    EXPECT_EQ(ZRAppUtils::randomString(-2), L"");
    const std::wstring text = ZRAppUtils::randomString(500);
    ASSERT_EQ(text.size(), 500u);
    // The alphabet has 35 characters; z is never drawn.
    EXPECT_EQ(text.find_first_not_of(L"0123456789abcdefghijklmnopqrstuvwxy"), std::wstring::npos);
}

TEST(ZRAppUtils, GuidsAreUpperCaseRegistryFormAndNew)
{
    const std::wstring a = ZRAppUtils::createGuidString();
    // The third group starts with 4, the UUID version for random ids, and the fourth with 8, 9, A
    // or B, which marks the standard variant.
    const boost::wregex form(L"\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    EXPECT_TRUE(boost::regex_match(a, form)) << std::string(a.begin(), a.end());
    EXPECT_NE(a, ZRAppUtils::createGuidString());
}

TEST(ZRAppUtils, EnvironmentAndFolders)
{
    // The two escaped bytes are the UTF-8 form of U+00E9, so the value must be decoded and not
    // widened byte by byte.
    ScopedEnv set("FWK_TEST_VARIABLE", "value \xC3\xA9");
    EXPECT_EQ(ZRAppUtils::getEnvironmentVariable(L"FWK_TEST_VARIABLE"), L"value \u00e9");
    // An unset variable reads as empty text, not as an error.
    EXPECT_EQ(ZRAppUtils::getEnvironmentVariable(L"FWK_TEST_UNSET_VARIABLE"), L"");
    ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(ZRAppUtils::getAppDataDirectory(), L"/somewhere/config");
}

TEST(ZRAppUtils, LastErrorText)
{
    // Set right before the call, since other library calls in between could change errno.
    errno = ENOENT;
    EXPECT_EQ(ZRAppUtils::getLastErrorText(), L"No such file or directory");
}

TEST(ZRAppUtils, LocaleWithoutSettingsIsMetricWithPoint)
{
    ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(ZRAppUtils::getDecimalSeparator(), L'.');
    EXPECT_EQ(ZRAppUtils::getMeasurementSystem(), 1);
}

TEST(ZRAppUtils, LocaleOfTheUser)
{
    // Declared before the variable that points to it, so the folder is removed only after the
    // variable's scope has ended.
    fwktest::TemporaryFolder locales;
    if (!compileLocale(locales, "de_DE") || !compileLocale(locales, "en_US"))
        GTEST_SKIP() << "cannot make the de_DE and en_US locales here";
    ScopedEnv path("LOCPATH", locales.path().c_str());
    {
        // The answers change within one test, so the locale has to be looked up on each call and
        // not remembered from the first.
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(ZRAppUtils::getDecimalSeparator(), L',');
        EXPECT_EQ(ZRAppUtils::getMeasurementSystem(), 1);
    }
    ScopedEnv all("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(ZRAppUtils::getDecimalSeparator(), L'.');
    // 2 stands for the US system, 1 for metric.
    EXPECT_EQ(ZRAppUtils::getMeasurementSystem(), 2);
}

TEST(ZRAppUtils, OSVersion)
{
    int major = 0, minor = 0;
    ASSERT_TRUE(ZRAppUtils::getOSVersion(major, minor));
    EXPECT_GE(major, 2);
    EXPECT_GE(minor, 0);
}

TEST(ZRAppUtils, TempDirectoryIsThePrivateFolderOfThisProcess)
{
    fwktest::TemporaryFolder runtime;
    ScopedEnv variable("XDG_RUNTIME_DIR", runtime.path().c_str());
    const std::wstring folder = ZRAppUtils::getTempDirectory();
    EXPECT_EQ(folder, runtime.wide("fwk/" + std::to_string(::getpid())));
    struct stat info {};
    ASSERT_EQ(::stat((runtime.path() / "fwk" / std::to_string(::getpid())).c_str(), &info), 0);
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
