/*
 * Translates the strftime formats of a C library locale into date and time pictures, and writes a
 * SYSTEMTIME by such a picture. formatsOfLocale() fills a LocaleTimeFormats through
 * pictureFromStrftime(), which quotes literal letters; formatWithPicture() undoes those quotes and
 * hands runs of equal characters to part(). The provider in use is one shared pointer behind a
 * mutex, and the default one is created when first asked for.
 */
#include "platform/LocaleTimeFormats.h"

#include "platform/Text.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>

namespace zrplatform {

namespace {

// Doubles inner quotes, as formatWithPicture() expects: o'clock becomes 'o''clock'.
std::wstring quoted(const std::wstring& text)
{
    std::wstring out = L"'";
    for (wchar_t c : text)
        out += c == L'\'' ? std::wstring(L"''") : std::wstring(1, c);
    return out + L"'";
}

// Unlike isalpha() this does not depend on the locale, and the bytes of multi-byte UTF-8
// characters do not count as letters.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::wstring pictureOfConversion(char conversion, const std::string& ampmFormat)
{
    switch (conversion) {
    case 'd': return L"dd";
    case 'e': return L"d";
    case 'm': return L"MM";
    case 'y': return L"yy";
    case 'Y': return L"yyyy";
    case 'H': return L"HH";
    case 'k': return L"H";
    case 'I': return L"hh";
    case 'l': return L"h";
    case 'M': return L"mm";
    case 'S': return L"ss";
    case 'p':
    case 'P': return L"tt";
    case 'a': return L"ddd";
    case 'A': return L"dddd";
    case 'b':
    case 'h': return L"MMM";
    case 'B': return L"MMMM";
    case 'D': return L"MM/dd/yy";
    case 'F': return L"yyyy-MM-dd";
    case 'T': return L"HH:mm:ss";
    case 'R': return L"HH:mm";
    // The recursive call gets an empty ampmFormat, so a %r inside that format takes the fixed
    // picture instead of recursing for ever.
    case 'r': return ampmFormat.empty() ? L"hh:mm:ss tt" : pictureFromStrftime(ampmFormat, std::string());
    case 't': return L"\t";
    case 'n': return L"\n";
    case '%': return L"%";
    default: return quoted(std::wstring(L"%") + static_cast<wchar_t>(conversion));
    }
}

// Unpadded forms of the padded pictures, for glibc's "%-d".
std::wstring unpadded(const std::wstring& picture)
{
    // Only these pictures shrink: dd becomes d, while yy or HH:mm stay as they are.
    if (picture == L"dd" || picture == L"MM" || picture == L"HH" || picture == L"hh" || picture == L"mm" || picture == L"ss")
        return picture.substr(1);
    return picture;
}

std::wstring number(unsigned value, size_t width)
{
    std::wstring text = std::to_wstring(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), L'0');
    return text;
}

std::wstring part(wchar_t letter, size_t count, const SYSTEMTIME& time, const LocaleTimeFormats& formats)
{
    const size_t width = count >= 2 ? 2 : 1;
    switch (letter) {
    case L'd':
        if (count <= 2)
            return number(time.wDay, width);
        {
            // Worked out from the date rather than read from the record's own weekday field; 0
            // must be Sunday to match the name arrays.
            const auto weekday = static_cast<size_t>(dayOfWeekFromDays(daysFromCivil(time.wYear, time.wMonth, time.wDay)));
            return count == 3 ? formats.abbreviatedDayNames[weekday] : formats.dayNames[weekday];
        }
    case L'M':
        if (count <= 2)
            return number(time.wMonth, width);
        // Subtracting 1 needs a month of 1 to 12, which is why formatWithPicture() checks the
        // record first.
        return count == 3 ? formats.abbreviatedMonthNames[time.wMonth - 1] : formats.monthNames[time.wMonth - 1];
    case L'y':
        // For 2005, y gives 5, yy gives 05 and longer runs give 2005.
        return count <= 2 ? number(time.wYear % 100, width) : number(time.wYear, 4);
    case L'g':
        return std::wstring();
    case L'h':
        // Hours 0 and 12 both show as 12, and 13 as 1.
        return number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, width);
    case L'H':
        return number(time.wHour, width);
    case L'm':
        return number(time.wMinute, width);
    case L's':
        return number(time.wSecond, width);
    case L't': {
        const std::wstring& designator = time.wHour < 12 ? formats.am : formats.pm;
        return count == 1 ? designator.substr(0, 1) : designator;
    }
    default:
        return std::wstring(count, letter);
    }
}

std::wstring langinfo(nl_item item, locale_t locale)
{
    // The C library owns the text behind the pointer; decoding copies it before another query or
    // freelocale() can invalidate it.
    return decodeUtf8(nl_langinfo_l(item, locale));
}

LocaleTimeFormats formatsOfLocale(const char* name)
{
    LocaleTimeFormats formats;
    // An empty name takes the locale from the environment, and the process's global locale is
    // untouched. If the locale cannot be loaded, the result has empty pictures and names.
    const locale_t locale = newlocale(LC_CTYPE_MASK | LC_TIME_MASK, name, nullptr);
    if (!locale)
        return formats;
    const std::string ampm = nl_langinfo_l(T_FMT_AMPM, locale);
    formats.shortDate = pictureFromStrftime(nl_langinfo_l(D_FMT, locale), ampm);
    formats.time = pictureFromStrftime(nl_langinfo_l(T_FMT, locale), ampm);
    // The C library knows no long date; day and month follow the order of the short one.
    const bool dayFirst = formats.shortDate.find(L'd') < formats.shortDate.find(L'M');
    // For dd.MM.yyyy the d is at 0 and the M at 3, so the day leads; yyyy-MM-dd has them at 8 and
    // 5, so the month does.
    formats.longDate = dayFirst ? L"dddd, d MMMM yyyy" : L"dddd, MMMM d, yyyy";
    for (int i = 0; i < 7; ++i) {
        formats.dayNames[i] = langinfo(DAY_1 + i, locale);
        formats.abbreviatedDayNames[i] = langinfo(ABDAY_1 + i, locale);
    }
    for (int i = 0; i < 12; ++i) {
        formats.monthNames[i] = langinfo(MON_1 + i, locale);
        formats.abbreviatedMonthNames[i] = langinfo(ABMON_1 + i, locale);
    }
    formats.am = langinfo(AM_STR, locale);
    formats.pm = langinfo(PM_STR, locale);
    freelocale(locale);
    return formats;
}

class CLibraryLocaleTimeFormats : public LocaleTimeFormatsProvider {
public:
    LocaleTimeFormats userDefault() const override { return formatsOfLocale(""); }
    LocaleTimeFormats systemDefault() const override { return formatsOfLocale("C"); }
};

std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers must hold providerMutex() while they use the returned reference.
std::shared_ptr<const LocaleTimeFormatsProvider>& currentProvider()
{
    static std::shared_ptr<const LocaleTimeFormatsProvider> provider;
    return provider;
}

} // namespace

// The caller gets its own share, so a provider replaced meanwhile lives on until the caller lets
// go.
std::shared_ptr<const LocaleTimeFormatsProvider> localeTimeFormatsProvider()
{
    std::lock_guard lock(providerMutex());
    if (!currentProvider())
        currentProvider() = std::make_shared<CLibraryLocaleTimeFormats>();
    return currentProvider();
}

void setLocaleTimeFormatsProvider(std::shared_ptr<const LocaleTimeFormatsProvider> provider)
{
    std::lock_guard lock(providerMutex());
    currentProvider() = std::move(provider);
}

std::wstring pictureFromStrftime(const std::string& format, const std::string& ampmFormat)
{
    std::wstring picture;
    std::string literal;
    // Literal bytes are gathered before decoding so that a multi-byte UTF-8 character is not
    // split. Quotes go in only where needed: %H h %M becomes HH' h 'mm.
    const auto flushLiteral = [&] {
        const std::wstring text = decodeUtf8(literal);
        bool needsQuotes = false;
        for (char c : literal)
            needsQuotes = needsQuotes || isAsciiLetter(c) || c == '\'';
        picture += needsQuotes ? quoted(text) : text;
        literal.clear();
    };
    for (size_t i = 0; i < format.size(); ++i) {
        // A lone % at the end has no conversion and counts as literal text.
        if (format[i] != '%' || i + 1 == format.size()) {
            literal += format[i];
            continue;
        }
        flushLiteral();
        char conversion = format[++i];
        bool noPadding = false;
        // glibc flags and the alternative-form modifiers.
        while ((conversion == '-' || conversion == '_' || conversion == '0' || conversion == '^' || conversion == '#'
                || conversion == 'E' || conversion == 'O') && i + 1 < format.size()) {
            noPadding = noPadding || conversion == '-';
            conversion = format[++i];
        }
        const std::wstring converted = pictureOfConversion(conversion, ampmFormat);
        picture += noPadding ? unpadded(converted) : converted;
    }
    flushLiteral();
    return picture;
}

std::wstring formatWithPicture(const std::wstring& picture, const SYSTEMTIME& time, const LocaleTimeFormats& formats)
{
    // Converted only to find out whether the record is a real date and time.
    FILETIME unused;
    if (!SystemTimeToFileTime(time, unused))
        return std::wstring();
    std::wstring out;
    size_t i = 0;
    while (i < picture.size()) {
        const wchar_t c = picture[i];
        if (c == L'\'' && i + 1 < picture.size() && picture[i + 1] == L'\'') {
            out += L'\'';
            i += 2;
            continue;
        }
        if (c == L'\'') {
            ++i;
            // Without a closing quote the text runs to the end of the picture.
            while (i < picture.size()) {
                if (picture[i] == L'\'' && i + 1 < picture.size() && picture[i + 1] == L'\'') {
                    out += L'\'';
                    i += 2;
                } else if (picture[i] == L'\'') {
                    ++i;
                    break;
                } else {
                    out += picture[i++];
                }
            }
            continue;
        }
        // The run length picks the form: on 5 March 2024, d.MM.yyyy is written run by run as
        // 5.03.2024.
        size_t count = 1;
        while (i + count < picture.size() && picture[i + count] == c)
            ++count;
        out += part(c, count, time, formats);
        i += count;
    }
    return out;
}

} // namespace zrplatform
