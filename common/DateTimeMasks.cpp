/*
 * Writes times as text and reads them back under a mask of single letters, and turns locale
 * pictures into such masks. formatDateTime appends one field per mask letter, while parseDateTime
 * uses up mask and text from the front together, matching separators itself and handing letters to
 * parseMaskField. The readers shorten the strings they get, so parseDateTime gives them copies.
 * Each field gets only a rough range check; whether the parts form a real date is settled at the
 * end of parseDateTime.
 */
#include "common/DateTimeMasks.h"

#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <stdexcept>

namespace zrcommon {

namespace {

const std::wstring SEPARATORS = L":-/ _.";

// The width is a minimum: 7 gives "07" at width 2 and "7" at width 0.
std::wstring decimal(int value, size_t width)
{
    std::wstring text = zrplatform::formatString(L"%d", value);
    padWithZeros(text, width);
    return text;
}

// Takes count characters that must all be digits and lie in the range.
bool readNumber(std::wstring& value, size_t count, int minimum, int maximum, int& number)
{
    std::wstring digits;
    // The characters are gone from the value even when the digit or range check then fails, so a
    // caller cannot retry on the same string.
    if (!takeLeadingChars(value, digits, count) || !ZRNumbers::isInt(digits, false))
        return false;
    number = ZRNumbers::toInt(digits);
    return number >= minimum && number <= maximum;
}

// One or two digits: two when the next two characters are both digits.
size_t shortFieldWidth(const std::wstring& value)
{
    // Takes as much as it can: "12.5" gives 2, "3.12" gives 1. An empty value also gives 1, which
    // readNumber then refuses as too short.
    return value.size() >= 2 && ZRNumbers::isDigit(value[0]) && ZRNumbers::isDigit(value[1]) ? 2 : 1;
}

// Pairs an element of a locale picture with the mask letter that replaces it. Case matters: "MM"
// is the month and "mm" the minute.
struct PictureToken {
    const wchar_t* picture;
    wchar_t letter;
};

// Tried in this order; the first one at the front of the picture wins.
const PictureToken PICTURE_TOKENS[] = {
    {L"yyyy", L'Y'}, {L"yy", L'y'}, {L"MM", L'M'}, {L"M", L'm'}, {L"dd", L'D'}, {L"d", L'd'},
    {L"HH", L'H'},   {L"hh", L'h'}, {L"h", L'h'},  {L"mm", L'i'}, {L"ss", L's'}, {L"tt", L't'},
};

// A run of a picture letter longer than its longest token (a day or month name) has no mask.
bool runTooLong(const std::wstring& picture)
{
    size_t run = 1;
    while (run < picture.size() && picture[run] == picture[0])
        ++run;
    // Stays 0 for a character that starts no token; the result is then false and the token search
    // in systemFormatToMask rejects it instead.
    size_t longest = 0;
    for (const auto& token : PICTURE_TOKENS) {
        const std::wstring text = token.picture;
        if (text[0] == picture[0])
            longest = std::max(longest, text.size());
    }
    // Without this "dddd" would pass as two "dd" tokens and give the mask "DD"; here its run of 4
    // exceeds the longest d token, 2.
    return longest > 0 && run > longest;
}

} // namespace

bool isMaskSeparator(wchar_t c)
{
    return SEPARATORS.find(c) != std::wstring::npos;
}

bool takeLeadingChars(std::wstring& text, std::wstring& out, size_t count)
{
    if (text.size() < count)
        return false;
    out = text.substr(0, count);
    text.erase(0, count);
    return true;
}

void padWithZeros(std::wstring& text, size_t width)
{
    // Longer text is left as it is, never cut.
    if (text.size() < width)
        text.insert(0, width - text.size(), L'0');
}

std::wstring formatDateTime(const std::wstring& mask, const SYSTEMTIME& time)
{
    std::wstring result;
    for (wchar_t c : mask) {
        if (isMaskSeparator(c)) {
            result += c;
            continue;
        }
        switch (c) {
        case L'Y': result += decimal(time.wYear, 4); break;
        case L'y': {
            // 2026 gives "26"; a year of one digit such as 5 is padded to "05".
            const std::wstring year = zrplatform::formatString(L"%d", time.wYear);
            std::wstring lastTwo = year.size() > 2 ? year.substr(year.size() - 2) : year;
            padWithZeros(lastTwo, 2);
            result += lastTwo;
            break;
        }
        case L'M': result += decimal(time.wMonth, 2); break;
        case L'm': result += decimal(time.wMonth, 0); break;
        case L'D': result += decimal(time.wDay, 2); break;
        case L'd': result += decimal(time.wDay, 0); break;
        case L'H': result += decimal(time.wHour, 2); break;
        // Hours 0 and 12 both give 12, and 13 gives "01"; only the t field tells the halves of the
        // day apart.
        case L'h': result += decimal(time.wHour % 12 == 0 ? 12 : time.wHour % 12, 2); break;
        case L'i': result += decimal(time.wMinute, 2); break;
        case L's': result += decimal(time.wSecond, 2); break;
        case L't': result += time.wHour < 12 ? L"AM" : L"PM"; break;
        // One unknown letter discards everything written so far, so the caller never gets a
        // partial text.
        default: return std::wstring();
        }
    }
    return result;
}

bool parseMaskField(std::wstring& mask, std::wstring& value, SYSTEMTIME* time)
{
    // An empty mask yields the null letter, which ends in the exception of the default case.
    const wchar_t letter = mask.empty() ? L'\0' : mask[0];
    if (!mask.empty())
        mask.erase(0, 1);

    SYSTEMTIME unused;
    SYSTEMTIME& target = time ? *time : unused;
    int number = 0;
    switch (letter) {
    case L'Y':
        if (!readNumber(value, 4, 0, 9999, number))
            return false;
        target.wYear = static_cast<std::uint16_t>(number);
        return true;
    case L'y':
        if (!readNumber(value, 2, 0, 99, number))
            return false;
        target.wYear = static_cast<std::uint16_t>(2000 + number);
        return true;
    case L'M':
    case L'm':
        // The one-letter form lets 0 to 99 through; in parseDateTime a month such as 13 fails
        // later, at the day-of-week lookup.
        if (!readNumber(value, letter == L'M' ? 2 : shortFieldWidth(value), letter == L'M' ? 1 : 0,
                        letter == L'M' ? 12 : 99, number))
            return false;
        target.wMonth = static_cast<std::uint16_t>(number);
        return true;
    case L'D':
    case L'd':
        if (!readNumber(value, letter == L'D' ? 2 : shortFieldWidth(value), 1, 31, number))
            return false;
        target.wDay = static_cast<std::uint16_t>(number);
        return true;
    case L'H':
    case L'h':
        // 24 passes here, but isValidSystemTime stops at 23, so parseDateTime still refuses it.
        if (!readNumber(value, 2, 0, letter == L'H' ? 24 : 12, number))
            return false;
        target.wHour = static_cast<std::uint16_t>(number);
        return true;
    case L'i':
    case L's':
        if (!readNumber(value, 2, 0, 59, number))
            return false;
        (letter == L'i' ? target.wMinute : target.wSecond) = static_cast<std::uint16_t>(number);
        return true;
    case L't': {
        std::wstring half;
        if (!takeLeadingChars(value, half, 2))
            return false;
        // Adjusts the hour already in the record, so the hour field has to come before this one in
        // the mask: "03 PM" under "h t" reads 3 first, then makes it 15.
        const bool am = zrplatform::equalsNoCase(half, L"AM");
        if (!am && !zrplatform::equalsNoCase(half, L"PM"))
            return false;
        // 12 AM is midnight, 12 PM noon.
        if (am && target.wHour == 12)
            target.wHour = 0;
        else if (!am && target.wHour < 12)
            target.wHour = static_cast<std::uint16_t>(target.wHour + 12);
        return true;
    }
    default:
        throw ZRException(L"Date/time convertion error!!!");
    }
}

// For "3.12.2026" under "d.M.Y", d takes "3", each dot is matched and dropped, M takes "12" and Y
// "2026"; both strings are then empty and the day of week becomes 4, Thursday. An empty mask
// throws before the output is cleared.
bool parseDateTime(const std::wstring& text, const std::wstring& mask, SYSTEMTIME* time)
{
    if (mask.empty())
        throw ZRException(L"Date/time mask is empty!");
    if (time)
        *time = SYSTEMTIME{};

    std::wstring restMask = mask;
    std::wstring restText = text;
    // Fields collect here and reach the output only after the last check, so a failed parse leaves
    // the output all zeros.
    SYSTEMTIME work{};
    for (;;) {
        if (!restMask.empty() && isMaskSeparator(restMask[0])) {
            if (restText.empty() || restText[0] != restMask[0])
                return false;
            restMask.erase(0, 1);
            restText.erase(0, 1);
        }
        // A second separator in a row must go back to the comparison above, since parseMaskField
        // would throw on it.
        if (!restMask.empty() && isMaskSeparator(restMask[0]))
            continue;
        if (!restMask.empty() && !parseMaskField(restMask, restText, &work))
            return false;
        if (!restMask.empty() && !restText.empty())
            continue;
        // Only one side has something left, as with text after the last field or a mask that
        // expects more.
        if (restMask.empty() != restText.empty())
            return false;
        break;
    }

    try {
        // Parts the mask does not name are still 0, and the calendar refuses them, so a mask
        // without year, month and day, such as "H:i", gives false here.
        work.wDayOfWeek = static_cast<std::uint16_t>(getDayOfWeek(work.wYear, work.wMonth, work.wDay));
    } catch (const std::out_of_range&) {
        return false;
    }
    if (!isValidSystemTime(work))
        return false;
    if (time)
        *time = work;
    return true;
}

// "d/M/yyyy" gives "d/m/Y" and "h:mm tt" gives "h:i t". A picture with a comma or a month name
// fails as a whole.
bool systemFormatToMask(const std::wstring& picture, std::wstring& mask)
{
    mask.clear();
    std::wstring rest = picture;
    while (!rest.empty()) {
        if (isMaskSeparator(rest[0])) {
            mask += rest[0];
            rest.erase(0, 1);
            continue;
        }
        const PictureToken* match = nullptr;
        // Checked at the start of each run, before a shorter token can take part of it.
        if (!runTooLong(rest)) {
            for (const auto& token : PICTURE_TOKENS) {
                // Longer tokens stand before their shorter forms in the table, so "yyyy" is not
                // read as "yy" twice.
                if (rest.starts_with(token.picture)) {
                    match = &token;
                    break;
                }
            }
        }
        if (!match) {
            mask.clear();
            return false;
        }
        mask += match->letter;
        rest.erase(0, std::wstring(match->picture).size());
    }
    return true;
}

} // namespace zrcommon
