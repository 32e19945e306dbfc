#pragma once
#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace zrcommon {

// What an integer text past the wanted range becomes: held at the nearer end, or refused.
enum class IntOverflow { clamp, fail };

// Number tests and conversions, always in the "C" locale.
class ZRNumbers {
public:
    // The one integer reader: the whole text is an optional sign (only when signs are allowed) followed by
    // one digit or more, with no white space. Nothing when the text is no integer, a lone sign included.
    static std::optional<long long> parseInt(std::wstring_view text, bool signsAllowed, IntOverflow overflow,
                                             long long min = INT_MIN, long long max = INT_MAX);
    static bool isDigit(wchar_t c);
    static bool isInt(const std::wstring& text, bool signsAllowed);
    static int toInt(const std::wstring& text);
    static double toFloat(const std::wstring& text, wchar_t decimalSeparator);
    static bool isFloat(const std::wstring& text, wchar_t decimalSeparator, bool signsAllowed);
    static int round(double x);
};

double mmToInches(double mm);
double inchesToMm(double inches);

} // namespace zrcommon
