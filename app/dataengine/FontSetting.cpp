/*
 * Carries a logical font to XML attributes and back, compares two fonts and words one for the
 * user. One table of named fields drives the writing, the reading and the comparing, so the three
 * agree on which numbers count and in what order. The face name is handled apart, being text kept
 * as UTF-16 units in a fixed array. Reading resets the whole font before it fills it field by
 * field, so a failed read leaves a partly filled font and not the former one.
 */
#include "dataengine/FontSetting.h"

#include "common/XMLHelpers.h"
#include "common/ZRNumbers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace dataengine {

namespace {

// One unit of the array is kept back for the terminating zero.
constexpr int MAX_FACE_UNITS = zrplatform::LF_FACESIZE - 1;

// The numeric fields in their stored order; the first five are 32-bit, the rest take the low 8 bits.
struct NumericField {
    const wchar_t* name;
    // Exactly one of the two member pointers is set in each table entry; getField and setField
    // test this one and use the other when it is null.
    int32_t LOGFONTW::*wide;
    uint8_t LOGFONTW::*narrow;
};

// The names are the attribute names in stored data: fromUnicodeXML fails on a missing one, so a
// renamed entry makes fonts saved earlier unreadable.
constexpr NumericField NUMERIC_FIELDS[] = {
    {L"height", &LOGFONTW::lfHeight, nullptr},
    {L"width", &LOGFONTW::lfWidth, nullptr},
    {L"escapement", &LOGFONTW::lfEscapement, nullptr},
    {L"orientation", &LOGFONTW::lfOrientation, nullptr},
    {L"weight", &LOGFONTW::lfWeight, nullptr},
    {L"italic", nullptr, &LOGFONTW::lfItalic},
    {L"underline", nullptr, &LOGFONTW::lfUnderline},
    {L"strikeout", nullptr, &LOGFONTW::lfStrikeOut},
    {L"charset", nullptr, &LOGFONTW::lfCharSet},
    {L"out_precision", nullptr, &LOGFONTW::lfOutPrecision},
    {L"clip_precision", nullptr, &LOGFONTW::lfClipPrecision},
    {L"quality", nullptr, &LOGFONTW::lfQuality},
    {L"pitch_and_family", nullptr, &LOGFONTW::lfPitchAndFamily},
};

int getField(const LOGFONTW& font, const NumericField& field)
{
    return field.wide ? font.*field.wide : font.*field.narrow;
}

// A narrow field keeps the value modulo 256, so 256 is stored as 0 and -1 as 255.
void setField(LOGFONTW& font, const NumericField& field, int value)
{
    if (field.wide)
        font.*field.wide = value;
    else
        font.*field.narrow = static_cast<uint8_t>(value & 0xFF);
}

bool readInteger(const zrplatform::XMLNode& element, const wchar_t* name, RecordFormat format, int& value)
{
    if (format == RecordFormat::database)
        return zrcommon::xmlGetIntAttribute(element, name, value);
    // A missing attribute and a text without a leading number both give false here, and value is
    // then left as the caller set it.
    const std::optional<std::wstring> text = element.getAttribute(name);
    const std::optional<int> number = text ? parseLeadingInt(*text) : std::nullopt;
    if (number)
        value = *number;
    return number.has_value();
}

} // namespace

void FontSetting::setFaceName(const std::wstring& name)
{
    std::u16string units = zrplatform::toUtf16(name);
    // The length is measured after the conversion, because one character of the wide string can
    // take two UTF-16 units.
    if (units.size() > MAX_FACE_UNITS) {
        units.resize(MAX_FACE_UNITS);
        // Do not leave half of a surrogate pair at the end.
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    // Cleared first, so that a shorter name leaves no tail of a longer one behind it and the last
    // unit stays zero.
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::memcpy(lfFaceName, units.data(), units.size() * sizeof(char16_t));
}

std::wstring FontSetting::getFaceName() const
{
    return zrplatform::fromUtf16(zrplatform::faceNameOf(*this));
}

void FontSetting::setHeight(int height) { lfHeight = height; }

// Replaces whatever weight was set: a font of weight 300 becomes 400 when bold is false.
void FontSetting::setBold(bool bold) { lfWeight = bold ? 700 : 400; }

bool FontSetting::operator==(const FontSetting& other) const
{
    if (zrplatform::faceNameOf(*this) != zrplatform::faceNameOf(other))
        return false;
    for (const NumericField& field : NUMERIC_FIELDS)
        if (getField(*this, field) != getField(other, field))
            return false;
    return true;
}

void FontSetting::toUnicodeXML(zrplatform::XMLNode& element) const
{
    zrcommon::xmlAddAttribute(element, L"face_name", getFaceName());
    for (const NumericField& field : NUMERIC_FIELDS)
        zrcommon::xmlAddIntAttribute(element, field.name, getField(*this, field));
}

bool FontSetting::fromUnicodeXML(const zrplatform::XMLNode& element, RecordFormat format)
{
    static_cast<LOGFONTW&>(*this) = LOGFONTW{};
    std::wstring faceName;
    if (!zrcommon::xmlGetAttribute(element, L"face_name", faceName))
        return false;
    setFaceName(faceName);
    for (const NumericField& field : NUMERIC_FIELDS) {
        int value = 0;
        if (!readInteger(element, field.name, format, value))
            return false;
        setField(*this, field, value);
    }
    return true;
}

void copyLogFont(LOGFONTW& destination, const LOGFONTW& source) { destination = source; }

std::wstring describeFont(const LOGFONTW& font, int pixelsPerInch)
{
    // The height may be negative, so its sign is dropped: -12 at 96 pixels per inch gives 12 * 72
    // / 96 = 9 points. The cast to double comes before abs, which would overflow on the lowest
    // int.
    const double size = pixelsPerInch != 0 ? std::abs(static_cast<double>(font.lfHeight)) * 72.0 / pixelsPerInch
                                           : static_cast<double>(font.lfHeight);
    const std::wstring faceName = zrplatform::fromUtf16(zrplatform::faceNameOf(font));
    std::wstring text = zrplatform::formatString(L"%s, %d pt", faceName.c_str(), zrcommon::ZRNumbers::round(size));
    // Any weight above 400 is called bold, so 500 is as well as the 700 that setBold writes.
    if (font.lfWeight > 400)
        text += L", Bold";
    if (font.lfItalic != 0)
        text += L", Italic";
    return text;
}

} // namespace dataengine
