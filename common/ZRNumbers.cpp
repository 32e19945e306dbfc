#include "common/ZRNumbers.h"

#include "common/ZRException.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <locale.h>

namespace zrcommon {

namespace {

// The "C" locale for the conversions, whatever locale the process runs in (a Qt program takes the user's).
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

bool ZRNumbers::isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool ZRNumbers::isInt(const std::wstring& text, bool signsAllowed)
{
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (isDigit(c))
            continue;
        if (i == 0 && signsAllowed && (c == L'+' || c == L'-'))
            continue;
        return false;
    }
    return true;
}

std::optional<long long> ZRNumbers::parseInt(std::wstring_view text, bool signsAllowed, IntOverflow overflow,
                                             long long min, long long max)
{
    bool negative = false;
    if (signsAllowed && !text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    // More digits only push a saturated value further out of any range a caller asks for.
    long long value = 0;
    for (const wchar_t c : text) {
        const int digit = c - L'0';
        value = value > (LLONG_MAX - digit) / 10 ? LLONG_MAX : value * 10 + digit;
    }
    if (negative)
        value = -value;
    if (value >= min && value <= max)
        return value;
    if (overflow == IntOverflow::fail)
        return std::nullopt;
    return std::clamp(value, min, max);
}

int ZRNumbers::toInt(const std::wstring& text)
{
    if (text.empty())
        return 0;
    // Leading white space of the "C" locale is skipped, as the C library's conversion does.
    const size_t start = text.find_first_not_of(L" \t\n\v\f\r");
    const std::optional<long long> value =
        start == std::wstring::npos ? std::nullopt : parseInt(std::wstring_view(text).substr(start), true, IntOverflow::clamp);
    if (!value)
        throw ZRException(L"ZRNumbers::toInt failed!");
    // Clamped to the 32-bit range, as the 32-bit conversion of the stored forms does.
    return static_cast<int>(*value);
}

double ZRNumbers::toFloat(const std::wstring& text, wchar_t decimalSeparator)
{
    std::wstring copy = text;
    if (decimalSeparator != L'.')
        std::replace(copy.begin(), copy.end(), decimalSeparator, L'.');
    wchar_t* end = nullptr;
    const double value = wcstod_l(copy.c_str(), &end, cLocale());
    if (*end != L'\0')
        throw ZRException(L"ZRNumbers::toFloat failed!");
    return value;
}

bool ZRNumbers::isFloat(const std::wstring& text, wchar_t decimalSeparator, bool signsAllowed)
{
    if (text.empty())
        return false;
    const wchar_t first = text[0];
    if (!isDigit(first) && !(signsAllowed && (first == L'+' || first == L'-')))
        return false;
    return std::all_of(text.begin() + 1, text.end(), [&](wchar_t c) { return isDigit(c) || c == decimalSeparator; });
}

int ZRNumbers::round(double x)
{
    if (std::isnan(x))
        return 0;
    double result = std::trunc(x);
    const double remainder = x - result;
    if (remainder > std::numeric_limits<double>::epsilon() && remainder > 0.5)
        result += 1;
    // Clamped after the step up, so that a value just below the int limit cannot overflow.
    return static_cast<int>(std::clamp(result, double(INT_MIN), double(INT_MAX)));
}

double mmToInches(double mm)
{
    return mm * 0.03937007874015748;
}

double inchesToMm(double inches)
{
    return inches * 25.4;
}

} // namespace zrcommon
