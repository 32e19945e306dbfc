#pragma once
// Dates and times in the user's locale, and the locale's pictures as masks. The user's locale comes
// first; the system's default locale stands in where it gives nothing.
#include "platform/SystemTime.h"

#include <string>

namespace zrcommon {

// Throw ZRException "Conversion to system date format failed." when neither locale gives a text.
std::wstring formatSystemDate(const SYSTEMTIME& time, bool longForm);
std::wstring formatSystemTime(const SYSTEMTIME& time);

// The locale's pictures; may be empty.
std::wstring getSystemDateFormat(bool shortForm);
std::wstring getSystemTimeFormat();

} // namespace zrcommon
