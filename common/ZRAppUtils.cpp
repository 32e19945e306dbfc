/*
 * Answers questions about the running process and its system through static methods that keep no
 * state between calls. Paths come from the platform layer, while locale, error and version data
 * come from the C library and are converted to wide text on the way out. The locale probes open a
 * single category through UserLocale for the length of one call, so the process's own locale is
 * never switched.
 */
#include "common/ZRAppUtils.h"

#include "common/UTF8Conversion.h"
#include "common/ZRTrace.h"
#include "platform/AppFolders.h"
#include "platform/Format.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <random>
#include <sys/utsname.h>

namespace zrcommon {


namespace {

const char SOURCE[] = ".\\zrapputils";

// One category of the user's locale (from the environment), or the "C" locale when the environment names none.
class UserLocale {
public:
    explicit UserLocale(int categoryMask) : m_Locale(::newlocale(categoryMask, "", nullptr)) {}
    ~UserLocale()
    {
        if (m_Locale)
            ::freelocale(m_Locale);
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    // The returned text belongs to the locale object, so it must be copied before this UserLocale
    // is destroyed.
    const char* item(nl_item what) const { return m_Locale ? ::nl_langinfo_l(what, m_Locale) : nullptr; }

private:
    locale_t m_Locale;
};

} // namespace

std::wstring ZRAppUtils::getAppDirectory()
{
    const std::wstring path = zrplatform::AppFolders::executablePath();
    const size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    // For "/tool" the slash is at 0 and cutting there would give an empty text, so the root is
    // returned by name.
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

std::wstring ZRAppUtils::getAppFileName()
{
    const std::wstring path = zrplatform::AppFolders::executablePath();
    // Without a slash npos + 1 wraps to 0, which keeps the whole path.
    return path.substr(path.find_last_of(L'/') + 1);
}

std::wstring ZRAppUtils::getLastErrorText()
{
    // Read first, because later library calls may overwrite errno.
    const int code = errno;
    char buffer[1024];
    // This form of strerror_r returns the text's address, which need not be buffer, so the result
    // is used and not the array.
    std::wstring text = fromUTF8(::strerror_r(code, buffer, sizeof buffer));
    std::erase(text, L'\n');
    return text;
}

std::wstring ZRAppUtils::randomString(int n)
{
    std::wstring text;
    while (static_cast<int>(text.size()) < n) {
        // The remainder runs from 0 to 121, and 121 is 'y', so 'z' cannot occur. Draws outside the
        // two ranges are dropped and the loop draws again.
        const int r = std::rand() % 122;
        if ((r >= '0' && r <= '9') || (r >= 'a' && r <= 'y'))
            text += static_cast<wchar_t>(r);
    }
    return text;
}

std::wstring ZRAppUtils::getAppDataDirectory() { return zrplatform::AppFolders::configDirectory(); }

std::wstring ZRAppUtils::getEnvironmentVariable(const std::wstring& name)
{
    const char* value = std::getenv(zrcommon::toUTF8(name).c_str());
    return value ? fromUTF8(value) : std::wstring();
}

std::wstring ZRAppUtils::createGuidString()
{
    std::random_device source;
    unsigned char bytes[16];
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        // Each draw supplies four bytes, lowest first, so four draws fill the array.
        const unsigned int word = source();
        for (size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // Only the high half of the byte is replaced: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    std::wstring hex;
    for (unsigned char b : bytes)
        hex += zrplatform::formatString(L"%02X", static_cast<unsigned>(b));
    // The 32 digits are cut at 8, 12, 16 and 20 into groups of 8, 4, 4, 4 and 12.
    return L"{" + hex.substr(0, 8) + L"-" + hex.substr(8, 4) + L"-" + hex.substr(12, 4) + L"-" + hex.substr(16, 4) +
           L"-" + hex.substr(20) + L"}";
}

wchar_t ZRAppUtils::getDecimalSeparator()
{
    const UserLocale locale(LC_MONETARY_MASK);
    const char* separator = locale.item(MON_DECIMAL_POINT);
    const std::wstring text = separator ? fromUTF8(separator) : std::wstring();
    return text.empty() ? L'.' : text[0];
}

int ZRAppUtils::getMeasurementSystem()
{
    // glibc codes the measurement as the program answers it: 1 metric, 2 U.S.
    const UserLocale locale(LC_MEASUREMENT_MASK);
    // The item is a single byte holding the number itself, hence the comparison with 2 and not
    // with '2'.
    const char* measurement = locale.item(_NL_MEASUREMENT_MEASUREMENT);
    return measurement && measurement[0] == 2 ? 2 : 1;
}

std::wstring ZRAppUtils::getTempDirectory() { return zrplatform::PrivateTempFolder::forProcess().path(); }

bool ZRAppUtils::getOSVersion(int& major, int& minor)
{
    utsname name{};
    // A release such as "6.8.0-45" gives 6 and 8; the rest is ignored.
    if (::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2)
        return true;
    // sscanf may have stored major before it failed on minor, so both are reset.
    major = -1;
    minor = -1;
    traceMessage(ZRTraceContext(SOURCE, __LINE__), L"Failed to get version info!\n");
    return false;
}

} // namespace zrcommon
