/*
 * Moves field values between their stored and shown texts, checks a shown text against a value
 * type, and rewrites a value for a field's new type. toStoredValue, toDisplayValue and
 * validateValue ask getProperties() for the masks and the decimal point at the time of the call,
 * while the conversions use the ConversionFormat they are handed. convertValue picks a helper by
 * source type and the helper picks the result by target type. Conversion does not refuse a value
 * it cannot carry over: it puts a default, the current date or an empty text in its place.
 */
#include "dataengine/ValueConversion.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "dataengine/Alarm.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProgramHelpers.h"
#include "platform/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace dataengine {

namespace {

// Float texts keep the decimal point they were typed with; they are shown with the database's.
std::wstring withDecimalPoint(std::wstring text, wchar_t decimalPoint)
{
    // Either branch leaves a text that already has the right point unchanged: with '.', "1,5"
    // becomes "1.5", and with ',', "1.5" becomes "1,5".
    if (decimalPoint == L'.')
        std::replace(text.begin(), text.end(), L',', L'.');
    else
        std::replace(text.begin(), text.end(), L'.', decimalPoint);
    return text;
}

bool parsesWithMask(const std::wstring& text, const std::wstring& mask)
{
    // The null target asks only whether the text parses; the date itself is not needed.
    return zrcommon::parseDateTime(text, mask, nullptr);
}

std::wstring currentDateAndTimeText(const ConversionFormat& format)
{
    return getCurrentDateText() + format.separator + getCurrentTimeText();
}

// An empty value that is not required stays empty; anything else becomes the given current value.
std::wstring emptyUnlessRequired(const std::wstring& text, int style, const std::wstring& current)
{
    return text.empty() && !(style & STYLE_REQUIRED) ? std::wstring() : current;
}

std::wstring integerFromFloat(const std::wstring& text, wchar_t decimalPoint)
{
    // An empty value has no number to round and stays empty, even in a required field, since the
    // style is not passed here.
    if (text.empty())
        return text;
    // Rounds down, not towards zero: "2.7" gives 2 and "-2.5" gives -3, where a plain cast would
    // give -2.
    const double whole = std::floor(zrcommon::ZRNumbers::toFloat(text, decimalPoint));
    // Held within the int range: a larger number would make the cast undefined and the value a wrong one.
    return zrplatform::formatString(L"%d", static_cast<int>(std::clamp(whole, double(INT_MIN), double(INT_MAX))));
}

std::wstring convertFromText(const std::wstring& text, int toType, int style, const ConversionFormat& format)
{
    const bool required = (style & STYLE_REQUIRED) != 0;
    switch (toType) {
    case TYPE_TEXT:
        return text;
    case TYPE_INTEGER:
        if (zrcommon::ZRNumbers::isInt(text, true))
            return text;
        // A text that is no integer still counts as something entered, so "abc" becomes "1", while
        // an empty one becomes "0" or stays empty.
        return text.empty() ? (required ? L"0" : L"") : L"1";
    case TYPE_FLOAT:
        if (zrcommon::ZRNumbers::isFloat(text, format.decimalPoint, true))
            return text;
        // The same rule as for integers; both defaults are written with '.', whatever
        // format.decimalPoint is.
        return text.empty() ? (required ? L"0.0" : L"") : L"1.0";
    case TYPE_DATE:
        // A text that fits the mask is kept exactly as it is. One that is filled in but does not
        // fit, such as "abc", is replaced by today's date even when the field is not required.
        return parsesWithMask(text, format.dateMask) ? text : emptyUnlessRequired(text, style, getCurrentDateText());
    case TYPE_DATETIME:
        return parsesWithMask(text, format.dateTimeMask) ? text
                                                         : emptyUnlessRequired(text, style, currentDateAndTimeText(format));
    default:
        // A text has no meaning as an image, alarm or file value, so changing to one of these
        // types drops it.
        return std::wstring();
    }
}

std::wstring convertFromNumber(const std::wstring& text, int fromType, int toType, int style, const ConversionFormat& format)
{
    switch (toType) {
    case TYPE_TEXT:
    case TYPE_FLOAT:
        // An integer is also a valid float, so "5" stays "5" and gets no ".0".
        return text;
    case TYPE_INTEGER:
        // Only a float can have a fraction to remove; an integer is passed on untouched.
        return fromType == TYPE_FLOAT ? integerFromFloat(text, format.decimalPoint) : text;
    case TYPE_DATE:
        // A number is never read as a date: "5" becomes today's date, and only an empty value in a
        // field that is not required stays empty.
        return emptyUnlessRequired(text, style, getCurrentDateText());
    case TYPE_DATETIME:
        return emptyUnlessRequired(text, style, currentDateAndTimeText(format));
    default:
        return std::wstring();
    }
}

// The text read into a date that starts as all zeros, so that a text that does not parse gives that date.
std::wstring reformatDate(const std::wstring& text, const std::wstring& fromMask, const std::wstring& toMask)
{
    SYSTEMTIME date{};
    zrcommon::parseDateTime(text, fromMask, &date);
    return zrcommon::formatDateTime(toMask, date);
}

std::wstring valueTypeName(int valueType)
{
    // Looked up with find because convertValue asks for names just when it meets a type it does
    // not know; at() would replace its message with an exception about the map.
    const std::map<int, std::wstring> names = getValueTypeNames();
    const auto name = names.find(valueType);
    return name == names.end() ? std::wstring() : name->second;
}

} // namespace

std::wstring toStoredValue(std::wstring displayText, int valueType)
{
    // Only the two date types have a stored form of their own. Nothing is checked here, so a text
    // that must be valid has to pass validateValue first.
    switch (valueType) {
    case TYPE_DATE:
        return storedDateFromText(displayText, getProperties()->getDateMask());
    case TYPE_DATETIME:
        return storedDateFromText(displayText, getProperties()->getDateTimeMask());
    default:
        return displayText;
    }
}

std::wstring toDisplayValue(const std::wstring& storedText, int valueType)
{
    switch (valueType) {
    case TYPE_ALL:
        return std::wstring();
    case TYPE_FLOAT:
        return withDecimalPoint(storedText, getProperties()->getDecimalPoint());
    case TYPE_DATE:
        return storedDateToText(storedText, getProperties()->getDateMask());
    case TYPE_DATETIME:
        return storedDateToText(storedText, getProperties()->getDateTimeMask());
    default:
        return storedText;
    }
}

DisplayFormat currentDisplayFormat()
{
    // Fetched once, so that the three settings come from the same properties object.
    const auto properties = getProperties();
    return {properties->getDecimalPoint(), properties->getDateMask(), properties->getDateTimeMask()};
}

bool validateValue(const std::wstring& text, const int& valueType, std::wstring* message, const std::wstring* fieldName)
{
    // Each refusal must hold two %s, the text first and the field name second, because the common
    // ending formats them all with these arguments. Leaving it null means the text was accepted.
    const wchar_t* refusal = nullptr;
    switch (valueType) {
    case TYPE_TEXT:
    case TYPE_FILE:
        return true;
    case TYPE_INTEGER:
        if (!zrcommon::ZRNumbers::isInt(text, true))
            refusal = L"Value '%s' in field '%s' is not an integer";
        break;
    case TYPE_FLOAT:
        if (!zrcommon::ZRNumbers::isFloat(text, getProperties()->getDecimalPoint(), true))
            refusal = L"Value '%s' in field '%s' is not a floating point number.\n"
                      L"(Verify the value, make sure a proper decimal point character is used.)";
        break;
    case TYPE_DATE:
        if (!zrcommon::parseDateTime(text, getProperties()->getDateMask(), nullptr))
            refusal = L"Value '%s' in field '%s' is not a date.\nMake sure you are using the proper date/time format.";
        break;
    case TYPE_DATETIME:
        if (!zrcommon::parseDateTime(text, getProperties()->getDateTimeMask(), nullptr))
            refusal = L"Value '%s' in field '%s' is not a date/time.\nMake sure you are using the proper date/time format.";
        break;
    case TYPE_IMAGE:
        // An empty text is valid here: the field simply has no image.
        if (text.empty() || zrcommon::ZRNumbers::isInt(text, false))
            return true;
        if (message)
            *message = fieldName ? zrplatform::formatString(
                                       L"Error in an image field '%s', the identifier of the image is not valid.",
                                       fieldName->c_str())
                                 : std::wstring(L"Error in an image field, the identifier of the image is not valid.");
        return false;
    case TYPE_ALARM: {
        std::wstring alarmMessage;
        if (Alarm(text).validate(&alarmMessage))
            return true;
        // Unlike the number and date messages, this one is also written without a field name, as
        // the alarm's own message alone. With a field name, an empty alarm message is shown as
        // "unknown problem".
        if (message)
            *message = !fieldName ? alarmMessage
                : alarmMessage.empty()
                ? zrplatform::formatString(L"Error in alarm field '%s': unknown problem", fieldName->c_str())
                : zrplatform::formatString(L"Error in alarm field '%s': %s", fieldName->c_str(), alarmMessage.c_str());
        return false;
    }
    default:
        // A type not listed above accepts no text, and the message is left as it was.
        return false;
    }
    if (!refusal)
        return true;
    if (message && fieldName)
        *message = zrplatform::formatString(refusal, text.c_str(), fieldName->c_str());
    return false;
}

std::wstring convertValue(const std::wstring& text, const int& fromType, const int& toType, const int& style,
                          const ConversionFormat& format)
{
    switch (fromType) {
    case TYPE_TEXT:
        return convertFromText(text, toType, style, format);
    case TYPE_INTEGER:
    case TYPE_FLOAT:
        return convertFromNumber(text, fromType, toType, style, format);
    case TYPE_DATE:
    case TYPE_DATETIME:
        return convertDateValue(text, fromType, toType, format);
    case TYPE_IMAGE:
    case TYPE_ALARM:
    case TYPE_FILE:
        // These values have no counterpart in another type, so they survive only when the type
        // stays the same.
        return fromType == toType ? text : std::wstring();
    default:
        // Reached for every source type not listed above, even when the target type is the same.
        throw zrcommon::ZRException(zrplatform::formatString(L"Conversion from '%s' to '%s' is not supported!.",
                                                             valueTypeName(fromType).c_str(),
                                                             valueTypeName(toType).c_str()));
    }
}

std::wstring convertDateValue(const std::wstring& text, const int& fromType, const int& toType, const ConversionFormat& format)
{
    switch (toType) {
    case TYPE_TEXT:
        if (!text.empty())
            return text;
        return fromType == TYPE_DATE ? getCurrentDateText() : getCurrentTimeText();
    case TYPE_INTEGER:
        // A date has no number form, so the result is this constant whatever the text is, an empty
        // one included.
        return L"0";
    case TYPE_FLOAT:
        return L"0.0";
    case TYPE_DATE:
        // From a date-time the text is read with the long mask and written with the short one,
        // which loses the time of day.
        return fromType == TYPE_DATE ? text : reformatDate(text, format.dateTimeMask, format.dateMask);
    case TYPE_DATETIME:
        // A plain date brings no time of day, and the time parts start out as zero in
        // reformatDate.
        return fromType == TYPE_DATETIME ? text : reformatDate(text, format.dateMask, format.dateTimeMask);
    default:
        return std::wstring();
    }
}

} // namespace dataengine
