#pragma once
#include <string>

namespace zrcommon {

// Number tests and conversions, always in the "C" locale.
class ZRNumbers {
public:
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
