/*
 * Converts dates between typed text, SYSTEMTIME and the stored text form, and supplies the current
 * date and time, the locale's masks, hex text and the opening of links. A typed date is parsed by
 * its mask into a SYSTEMTIME and written as the two halves of a FILETIME; showing it takes the
 * same steps backwards. On that way back an all-zero SYSTEMTIME stands for no date and ends as an
 * empty text.
 */
#include "dataengine/ProgramHelpers.h"

#include "common/UTF8Conversion.h"
#include "common/DateTimeMasks.h"
#include "common/SystemDateFormats.h"
#include "common/SystemTimes.h"
#include "common/crypt/ZRHex.h"
#include "dataengine/AppServices.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <optional>

namespace dataengine {

namespace {

bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const std::wstring_view p(prefix);
    return text.size() >= p.size() && zrplatform::equalsNoCase(std::wstring_view(text).substr(0, p.size()), p);
}

// Only web and mail links are opened: a link in stored text must not open local files or run other schemes.
std::optional<std::wstring> openableUrl(const std::wstring& url)
{
    // The prefix must stand at the very start, in either case: a link with a leading space matches
    // none of them and is skipped.
    if (startsWithNoCase(url, L"http://") || startsWithNoCase(url, L"https://") || startsWithNoCase(url, L"mailto:"))
        return url;
    if (startsWithNoCase(url, L"www."))
        return L"http://" + url;
    return std::nullopt;
}

} // namespace

// The halves are printed as signed numbers, so a low half of 4294967295 is written as -1;
// storedDateToSystemTime casts it back to the same 32 bits.
std::wstring systemTimeToStoredDate(const SYSTEMTIME& time)
{
    FILETIME fileTime;
    zrplatform::SystemTimeToFileTime(time, fileTime);
    return zrplatform::formatString(L"%d&%d", static_cast<int>(fileTime.dwHighDateTime),
                                    static_cast<int>(fileTime.dwLowDateTime));
}

std::wstring storedDateFromText(const std::wstring& text, const std::wstring& mask)
{
    if (text.empty())
        return std::wstring();
    SYSTEMTIME time;
    if (zrcommon::parseDateTime(text, mask, &time))
        return systemTimeToStoredDate(time);
    // Unreadable text stays distinct from an empty one in the record, yet both are read back as no
    // date because the high half is 0.
    return zrplatform::formatString(L"%d&%d", 0, 0);
}

SYSTEMTIME storedDateToSystemTime(const std::wstring& stored)
{
    SYSTEMTIME none;
    const size_t separator = stored.find(L'&');
    if (separator == std::wstring::npos)
        return none;
    // A high half of 0 covers only about the first 429 seconds of 1601, so it can stand for no
    // date.
    const std::optional<int> high = parseClampedInt(stored.substr(0, separator));
    const std::optional<int> low = parseClampedInt(stored.substr(separator + 1));
    // A zero low half is kept: it is a real point in time (31250000&0 is 2026-04-27 14:13:20), not a lost date.
    if (!high || !low || *high == 0)
        return none;

    FILETIME fileTime;
    fileTime.dwHighDateTime = static_cast<uint32_t>(*high);
    fileTime.dwLowDateTime = static_cast<uint32_t>(*low);
    SYSTEMTIME time;
    return zrplatform::FileTimeToSystemTime(fileTime, time) ? time : none;
}

std::wstring storedDateToText(const std::wstring& stored, const std::wstring& mask)
{
    const SYSTEMTIME time = storedDateToSystemTime(stored);
    return zrcommon::isValidSystemTime(time) ? zrcommon::formatDateTime(mask, time) : std::wstring();
}

std::wstring getCurrentDateText()
{
    return zrcommon::formatDateTime(getProperties()->getDateMask(), zrcommon::getCurrentTime());
}

std::wstring getCurrentTimeText()
{
    return zrcommon::formatDateTime(getProperties()->getTimeMask(), zrcommon::getCurrentTime());
}

bool getSystemDateTimeMasks(std::wstring* dateMask, std::wstring* timeMask)
{
    if (dateMask)
        dateMask->clear();
    if (timeMask)
        timeMask->clear();
    // Both formats are converted into locals before either output is set, so a failure in the time
    // format leaves no date mask behind. With two null outputs the call is a plain test, as the
    // Properties constructor uses it.
    std::wstring date;
    std::wstring time;
    // An empty mask can neither show nor read a date, so an empty picture does not count as converted.
    if (!zrcommon::systemFormatToMask(zrcommon::getSystemDateFormat(true), date) || date.empty() ||
        !zrcommon::systemFormatToMask(zrcommon::getSystemTimeFormat(), time) || time.empty())
        return false;
    if (dateMask)
        *dateMask = date;
    if (timeMask)
        *timeMask = time;
    return true;
}

std::wstring toHexText(const std::wstring& text)
{
    // The digits stand for UTF-8 bytes, not characters: the one character U+00E9 becomes the four
    // digits C3A9.
    const std::string bytes = zrcommon::toUTF8(text);
    const zrcommon::ZRByteBuffer hex =
        zrcrypt::bytesToHex(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // Hex digits are ASCII, so each byte widens to exactly one wide character.
    return std::wstring(hex.data, hex.data + hex.length);
}

std::wstring fromHexText(const std::wstring& hex)
{
    const std::string digits = zrcommon::toUTF8(hex);
    const zrcommon::ZRByteBuffer bytes = zrcrypt::hexToBytes(digits.data(), static_cast<int>(digits.size()));
    return zrcommon::fromUTF8(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.length));
}

void openLinks(const std::list<std::wstring>& urls)
{
    AppServices* services = getAppServices();
    if (!services)
        return;
    for (const std::wstring& url : urls)
        if (const std::optional<std::wstring> openable = openableUrl(url))
            services->openUrl(*openable);
}

} // namespace dataengine
