#pragma once
// Date/time masks: short texts whose letters stand for the parts of a date and time and whose
// other characters (":-/ _.") are fixed separators.
//   Y year (4 digits)   y year in the century (2 digits, read as 20xx)
//   M month (2 digits)  m month without leading zero
//   D day (2 digits)    d day without leading zero
//   H hour 0-23         h hour 1-12 (noon and midnight are 12)   t "AM"/"PM"
//   i minute            s second
#include "platform/SystemTime.h"

#include <string>

namespace zrcommon {

bool isMaskSeparator(wchar_t c);

// The time written by the mask; empty when the mask holds a character outside the alphabet.
std::wstring formatDateTime(const std::wstring& mask, const SYSTEMTIME& time);

// Reads the text as the mask says. True when mask and text are used up together and give a valid
// date; the output (when given) then holds it with its day of week, and all zeros otherwise.
// Throws ZRException for an empty mask and for a character outside the alphabet.
bool parseDateTime(const std::wstring& text, const std::wstring& mask, SYSTEMTIME* time);

// Reads the field of the mask's first letter from the front of the value; both lose what was used
// (the mask always its first character). With a null record it only checks.
bool parseMaskField(std::wstring& mask, std::wstring& value, SYSTEMTIME* time);

// False when the text is shorter than the count; else the first count characters move to out.
bool takeLeadingChars(std::wstring& text, std::wstring& out, size_t count);

void padWithZeros(std::wstring& text, size_t width);

// The mask of a locale picture such as "dd.MM.yyyy"; false (and an empty mask) for a picture with
// other elements.
bool systemFormatToMask(const std::wstring& picture, std::wstring& mask);

} // namespace zrcommon
