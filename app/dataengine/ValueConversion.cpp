#include "dataengine/ValueConversion.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "dataengine/Alarm.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace dataengine {

namespace {

// Float texts keep the decimal point they were typed with; they are shown with the database's.
std::wstring withDecimalPoint(std::wstring text, wchar_t decimalPoint)
{
    if (decimalPoint == L'.')
        std::replace(text.begin(), text.end(), L',', L'.');
    else
        std::replace(text.begin(), text.end(), L'.', decimalPoint);
    return text;
}

bool parsesWithMask(const std::wstring& text, const std::wstring& mask, SYSTEMTIME* date = nullptr)
{
    try {
        return zrcommon::parseDateTime(text, mask, date);
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

std::wstring currentDateAndTimeText(const ConversionFormat& format)
{
    return getCurrentDateText() + format.separator + getCurrentTimeText();
}

std::wstring integerFromFloat(const std::wstring& text, wchar_t decimalPoint)
{
    double number = 0.0;
    if (!tryParseFloat(text, decimalPoint, number))
        return std::wstring();
    const double whole = std::clamp(std::floor(number), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    return zrplatform::formatString(L"%d", static_cast<int>(whole));
}

std::wstring convertFromText(const std::wstring& text, int toType, const ConversionFormat& format)
{
    int integer = 0;
    double number = 0.0;
    switch (toType) {
    case TYPE_TEXT:
        return text;
    case TYPE_INTEGER:
        return tryParseInt(text, integer) ? text : L"1";
    case TYPE_FLOAT:
        return tryParseFloat(text, format.decimalPoint, number) ? text : L"1.0";
    case TYPE_DATE:
        return parsesWithMask(text, format.dateMask) ? text : getCurrentDateText();
    case TYPE_DATETIME:
        return parsesWithMask(text, format.dateTimeMask) ? text : currentDateAndTimeText(format);
    default:
        return std::wstring();
    }
}

std::wstring convertFromNumber(const std::wstring& text, int fromType, int toType, const ConversionFormat& format)
{
    switch (toType) {
    case TYPE_TEXT:
    case TYPE_FLOAT:
        return text;
    case TYPE_INTEGER:
        return fromType == TYPE_FLOAT ? integerFromFloat(text, format.decimalPoint) : text;
    case TYPE_DATE:
        return getCurrentDateText();
    case TYPE_DATETIME:
        return currentDateAndTimeText(format);
    default:
        return std::wstring();
    }
}

std::wstring reformatDate(const std::wstring& text, const std::wstring& fromMask, const std::wstring& toMask)
{
    SYSTEMTIME date{};
    return parsesWithMask(text, fromMask, &date) ? zrcommon::formatDateTime(toMask, date) : std::wstring();
}

} // namespace

std::wstring toStoredValue(const std::wstring& displayText, int valueType)
{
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

bool validateValue(const std::wstring& text, const int& valueType, std::wstring* message, const std::wstring* fieldName)
{
    const wchar_t* refusal = nullptr;
    int integer = 0;
    double number = 0.0;
    switch (valueType) {
    case TYPE_TEXT:
    case TYPE_FILE:
        return true;
    case TYPE_INTEGER:
        if (!tryParseInt(text, integer))
            refusal = L"Value '%s' in field '%s' is not an integer";
        break;
    case TYPE_FLOAT:
        if (!tryParseFloat(text, getProperties()->getDecimalPoint(), number))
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
        if (message)
            *message = !fieldName ? alarmMessage
                : alarmMessage.empty()
                ? zrplatform::formatString(L"Error in alarm field '%s': unknown problem", fieldName->c_str())
                : zrplatform::formatString(L"Error in alarm field '%s': %s", fieldName->c_str(), alarmMessage.c_str());
        return false;
    }
    default:
        return false;
    }
    if (!refusal)
        return true;
    if (message && fieldName)
        *message = zrplatform::formatString(refusal, text.c_str(), fieldName->c_str());
    return false;
}

std::wstring convertValue(const std::wstring& text, const int& fromType, const int& toType, const int& /*style*/,
                          const ConversionFormat& format)
{
    // An empty value stays empty whatever the types: nothing is invented for it.
    if (text.empty())
        return text;
    switch (fromType) {
    case TYPE_TEXT:
        return convertFromText(text, toType, format);
    case TYPE_INTEGER:
        return convertFromNumber(text, fromType, toType, format);
    case TYPE_FLOAT:
        return convertFromNumber(withDecimalPoint(text, format.decimalPoint), fromType, toType, format);
    case TYPE_DATE:
    case TYPE_DATETIME:
        return convertDateValue(text, fromType, toType, format);
    default:
        // Images, alarms, files and codes without a conversion keep their value only within their own type.
        return fromType == toType ? text : std::wstring();
    }
}

std::wstring convertDateValue(const std::wstring& text, const int& fromType, const int& toType, const ConversionFormat& format)
{
    if (text.empty())
        return text;
    switch (toType) {
    case TYPE_TEXT:
        return text;
    case TYPE_INTEGER:
        return L"0";
    case TYPE_FLOAT:
        return L"0.0";
    case TYPE_DATE:
        return fromType == TYPE_DATE ? text : reformatDate(text, format.dateTimeMask, format.dateMask);
    case TYPE_DATETIME:
        return fromType == TYPE_DATETIME ? text : reformatDate(text, format.dateMask, format.dateTimeMask);
    default:
        return std::wstring();
    }
}

} // namespace dataengine
