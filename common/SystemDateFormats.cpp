/*
 * Formats dates and times with the pictures of the user's locale, or hands out those pictures,
 * falling back to the system's locale when the first gives an empty text. The public functions
 * differ only in the picture they select, passed as a small function to one of two shared helpers.
 */
#include "common/SystemDateFormats.h"

#include "common/DateTimeMasks.h"
#include "common/ZRException.h"
#include "platform/LocaleTimeFormats.h"

#include <functional>

namespace zrcommon {

namespace {

using zrplatform::LocaleTimeFormats;
using Picture = std::function<std::wstring(const LocaleTimeFormats&)>;

// The system locale's own empty picture is returned as it is; nothing throws here.
std::wstring pictureOfLocales(const Picture& picture)
{
    const auto provider = zrplatform::localeTimeFormatsProvider();
    std::wstring text = picture(provider->userDefault());
    return text.empty() ? picture(provider->systemDefault()) : text;
}

std::wstring formatInLocales(const SYSTEMTIME& time, const Picture& picture)
{
    const auto provider = zrplatform::localeTimeFormatsProvider();
    // The fallback depends on the formatted text, not on the picture, and each picture is
    // formatted with the names and settings of its own locale.
    for (const LocaleTimeFormats& formats : {provider->userDefault(), provider->systemDefault()}) {
        std::wstring text = zrplatform::formatWithPicture(picture(formats), time, formats);
        if (!text.empty())
            return text;
    }
    throw ZRException(L"Conversion to system date format failed.");
}

} // namespace

std::wstring formatSystemDate(const SYSTEMTIME& time, bool longForm)
{
    return formatInLocales(time, [longForm](const LocaleTimeFormats& formats) {
        return longForm ? formats.longDate : formats.shortDate;
    });
}

std::wstring formatSystemTime(const SYSTEMTIME& time)
{
    return formatInLocales(time, [](const LocaleTimeFormats& formats) { return formats.time; });
}

// The flag is the reverse of the one in formatSystemDate: true means short here, long there.
std::wstring getSystemDateFormat(bool shortForm)
{
    return pictureOfLocales([shortForm](const LocaleTimeFormats& formats) {
        return shortForm ? formats.shortDate : formats.longDate;
    });
}

std::wstring getSystemTimeFormat()
{
    return pictureOfLocales([](const LocaleTimeFormats& formats) { return formats.time; });
}

} // namespace zrcommon
