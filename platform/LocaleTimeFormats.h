#pragma once
// The date and time pictures and names of a locale, in the picture syntax the program converts into
// masks ("dd.MM.yyyy", "h:mm:ss tt", quoted literal text), and where they come from.
#include "platform/SystemTime.h"

#include <array>
#include <memory>
#include <string>

namespace zrplatform {

struct LocaleTimeFormats {
    std::wstring shortDate;
    std::wstring longDate;
    std::wstring time;
    std::array<std::wstring, 7> dayNames;              // Sunday first
    std::array<std::wstring, 7> abbreviatedDayNames;
    std::array<std::wstring, 12> monthNames;
    std::array<std::wstring, 12> abbreviatedMonthNames;
    std::wstring am;
    std::wstring pm;
};

class LocaleTimeFormatsProvider {
public:
    virtual ~LocaleTimeFormatsProvider() = default;
    // The user's locale, and the locale the system falls back on.
    virtual LocaleTimeFormats userDefault() const = 0;
    virtual LocaleTimeFormats systemDefault() const = 0;
};

// The provider in use: by default the C library's locale of the environment, with the "C" locale
// as the system default.
std::shared_ptr<const LocaleTimeFormatsProvider> localeTimeFormatsProvider();
// A null provider brings back the default one.
void setLocaleTimeFormatsProvider(std::shared_ptr<const LocaleTimeFormatsProvider> provider);

// The record written by the picture: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss,
// t tt; text in single quotes ('' is a quote) and every other character as it stands. Empty for a
// record that is not a real date and time.
std::wstring formatWithPicture(const std::wstring& picture, const SYSTEMTIME& time, const LocaleTimeFormats& formats);

// The picture of a C library (strftime) format, such as "%d.%m.%Y" -> "dd.MM.yyyy"; ampmFormat
// stands for %r.
std::wstring pictureFromStrftime(const std::string& format, const std::string& ampmFormat);

} // namespace zrplatform
