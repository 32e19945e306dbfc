/*
 * Tests date and time texts in the system's formats, with the locale replaced by fixed records so
 * that the results do not depend on the machine. The fixture installs a provider holding a user
 * and a system locale, and removes it after each test because it is shared by the whole process.
 * The last test installs none and goes through the default provider.
 */
#include "common/SystemDateFormats.h"
#include "common/ZRException.h"
#include "common/DateTimeMasks.h"
#include "platform/LocaleTimeFormats.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SystemTimes.h"

#include <gtest/gtest.h>

using namespace zrcommon;
using zrplatform::LocaleTimeFormats;

namespace {

LocaleTimeFormats german()
{
    LocaleTimeFormats formats;
    formats.shortDate = L"dd.MM.yyyy";
    formats.longDate = L"dddd, d. MMMM yyyy";
    formats.time = L"HH:mm:ss";
    // Starts with Sunday, as wDayOfWeek counts, so index 4 is Donnerstag. The am and pm texts stay
    // unset because the HH picture has no use for them.
    formats.dayNames = {L"Sonntag", L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag"};
    formats.monthNames = {L"Januar", L"Februar", L"M\u00e4rz", L"April", L"Mai", L"Juni",
                          L"Juli", L"August", L"September", L"Oktober", L"November", L"Dezember"};
    return formats;
}

LocaleTimeFormats american()
{
    LocaleTimeFormats formats;
    formats.shortDate = L"M/d/yyyy";
    formats.longDate = L"dddd, MMMM d, yyyy";
    formats.time = L"h:mm:ss tt";
    formats.dayNames = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
    formats.monthNames = {L"January", L"February", L"March", L"April", L"May", L"June",
                          L"July", L"August", L"September", L"October", L"November", L"December"};
    formats.am = L"AM";
    formats.pm = L"PM";
    return formats;
}

class FixedLocales : public zrplatform::LocaleTimeFormatsProvider {
public:
    FixedLocales(LocaleTimeFormats user, LocaleTimeFormats system) : m_user(std::move(user)), m_system(std::move(system)) {}
    LocaleTimeFormats userDefault() const override { return m_user; }
    LocaleTimeFormats systemDefault() const override { return m_system; }

private:
    LocaleTimeFormats m_user;
    LocaleTimeFormats m_system;
};

class SystemDateFormats : public ::testing::Test {
protected:
    // Passing null brings back the default provider, which the last test depends on whatever ran
    // before it.
    void TearDown() override { zrplatform::setLocaleTimeFormatsProvider(nullptr); }
    void useLocales(LocaleTimeFormats user, LocaleTimeFormats system)
    {
        zrplatform::setLocaleTimeFormatsProvider(std::make_shared<FixedLocales>(std::move(user), std::move(system)));
    }
};

// An evening hour, so that the 24-hour and 12-hour pictures give different texts: 19:04:09 and
// 7:04:09 PM.
SYSTEMTIME march5()
{
    return fwktest::makeSystemTime(2009, 3, 5, 19, 4, 9);
}

} // namespace

TEST_F(SystemDateFormats, FormatsInTheUserLocale)
{
    useLocales(german(), american());
    EXPECT_EQ(formatSystemDate(march5(), false), L"05.03.2009");
    EXPECT_EQ(formatSystemDate(march5(), true), L"Donnerstag, 5. M\u00e4rz 2009");
    EXPECT_EQ(formatSystemTime(march5()), L"19:04:09");
    // The flags run in opposite directions: true asks getSystemDateFormat for the short picture,
    // but formatSystemDate for the long text.
    EXPECT_EQ(getSystemDateFormat(true), L"dd.MM.yyyy");
    EXPECT_EQ(getSystemDateFormat(false), L"dddd, d. MMMM yyyy");
    EXPECT_EQ(getSystemTimeFormat(), L"HH:mm:ss");
}

TEST_F(SystemDateFormats, FallsBackOnTheSystemLocale)
{
    // An empty record stands for a user locale that offers no formats, and each function then has
    // to take the system's.
    useLocales(LocaleTimeFormats{}, american());
    EXPECT_EQ(formatSystemDate(march5(), false), L"3/5/2009");
    EXPECT_EQ(formatSystemDate(march5(), true), L"Thursday, March 5, 2009");
    EXPECT_EQ(formatSystemTime(march5()), L"7:04:09 PM");
    EXPECT_EQ(getSystemDateFormat(true), L"M/d/yyyy");
    EXPECT_EQ(getSystemTimeFormat(), L"h:mm:ss tt");
}

TEST_F(SystemDateFormats, AnInvalidRecordHasNoText)
{
    useLocales(german(), american());
    SYSTEMTIME invalid = march5();
    // Month 13 makes the whole record invalid, so even the time is refused although its text would
    // not show the month.
    invalid.wMonth = 13;
    for (const bool date : {true, false}) {
        try {
            date ? formatSystemDate(invalid, false) : formatSystemTime(invalid);
            ADD_FAILURE() << "no exception";
        } catch (const ZRException& e) {
            EXPECT_EQ(e.message, L"Conversion to system date format failed.");
        }
    }
}

TEST_F(SystemDateFormats, TheDefaultProviderReadsTheCLibraryLocale)
{
    std::wstring dateMask;
    std::wstring timeMask;
    std::wstring time;
    {
        // The formats are fetched while LC_ALL is overridden, and the block keeps that override
        // away from the comparisons after it.
        fwktest::ScopedEnv locale("LC_ALL", "C");
        ASSERT_TRUE(systemFormatToMask(getSystemDateFormat(true), dateMask));
        ASSERT_TRUE(systemFormatToMask(getSystemTimeFormat(), timeMask));
        time = formatSystemTime(march5());
    }
    EXPECT_EQ(dateMask, L"M/D/y");
    EXPECT_EQ(timeMask, L"H:i:s");
    EXPECT_EQ(time, L"19:04:09");
}
