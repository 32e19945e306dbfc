#pragma once
// Field values in their two text forms (stored and shown), the check of a shown text against a value
// type, and the conversion of a value when its field changes type. Masks and the decimal point are the
// open database's.
#include <string>

#include "dataengine/ConversionFormat.h"

namespace dataengine {

std::wstring toStoredValue(std::wstring displayText, int valueType);
std::wstring toDisplayValue(const std::wstring& storedText, int valueType);

// What a shown text depends on besides the stored one: a shown text kept holds while this stays the same.
struct DisplayFormat {
    wchar_t decimalPoint = 0;
    std::wstring dateMask;
    std::wstring dateTimeMask;

    bool operator==(const DisplayFormat&) const = default;
};
DisplayFormat currentDisplayFormat();

// Messages are written only where the pointers allow: the number and date messages need both the message
// and the field name.
bool validateValue(const std::wstring& text, const int& valueType, std::wstring* message, const std::wstring* fieldName);

// Converts a shown text from one value type to another. Throws for a source type without a conversion
// and for a float that is not a number converted to an integer.
std::wstring convertValue(const std::wstring& text, const int& fromType, const int& toType, const int& style,
                          const ConversionFormat& format);
std::wstring convertDateValue(const std::wstring& text, const int& fromType, const int& toType, const ConversionFormat& format);

} // namespace dataengine
