/*
 * Reads numbers out of texts, and texts out of the elements and attributes of the older XML
 * format. Failure is reported by the return value, and an out parameter is written only on
 * success, so a caller may put its default there first. The small readers build on each other:
 * readIntAttribute fetches its text with readTextAttribute and reads it with parseClampedInt,
 * which also finishes the work of parseLeadingInt.
 */
#include "dataengine/ValueParsing.h"

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "platform/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace dataengine {

using zrcommon::ZRNumbers;

bool tryParseInt(const std::wstring& text, int& out)
{
    // With IntOverflow::fail nothing outside the 32-bit range gets through, so the cast below
    // cannot change the value.
    const std::optional<long long> value = ZRNumbers::parseInt(text, true, zrcommon::IntOverflow::fail);
    if (value)
        out = static_cast<int>(*value);
    return value.has_value();
}

std::optional<int> parseClampedInt(const std::wstring& text)
{
    // Clamping comes before the narrowing to int: "3000000000" gives 2147483647 and not a wrapped
    // number.
    return ZRNumbers::parseInt(text, true, zrcommon::IntOverflow::clamp);
}

bool tryParseCount(const std::wstring& text, int& out)
{
    const std::optional<long long> value = ZRNumbers::parseInt(text, false, zrcommon::IntOverflow::clamp);
    if (value)
        out = static_cast<int>(*value);
    return value.has_value();
}

std::optional<int> parseLeadingInt(const std::wstring& text)
{
    const size_t start = text.find_first_not_of(L" \t\n\v\f\r");
    if (start == std::wstring::npos)
        return std::nullopt;
    // For "  -12abc" start is 2 and end stops at 5, which leaves "-12". A lone sign or no digit at
    // all leaves "-" or an empty text, which parseClampedInt turns into nothing.
    size_t end = start + ((text[start] == L'-' || text[start] == L'+') ? 1 : 0);
    while (end < text.size() && ZRNumbers::isDigit(text[end]))
        ++end;
    return parseClampedInt(text.substr(start, end - start));
}

bool tryParseFloat(const std::wstring& text, wchar_t decimalPoint, double& out)
{
    if (!ZRNumbers::isFloat(text, decimalPoint, true))
        return false;
    // Refuses texts such as "1.2.3" and "-", which have too many points or no digit, whatever
    // isFloat said of them.
    if (std::count(text.begin(), text.end(), decimalPoint) > 1 || std::none_of(text.begin(), text.end(), ZRNumbers::isDigit))
        return false;
    try {
        const double value = ZRNumbers::toFloat(text, decimalPoint);
        // A very long row of digits can exceed what a double holds; such a result is refused
        // before out is touched.
        if (!std::isfinite(value))
            return false;
        out = value;
        return true;
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

bool readTextAttribute(const TiXmlElement* element, const char* name, std::wstring& out)
{
    // The std::string argument selects the TinyXML overload that returns a pointer to the text,
    // null when the attribute is missing, so an empty attribute still counts as present.
    const std::string* text = element->Attribute(std::string(name));
    if (!text)
        return false;
    out = zrplatform::fromTinyXmlText(*text);
    return true;
}

std::wstring elementText(const TiXmlElement& element)
{
    // Only the first child is looked at: text that follows a nested element or a comment is not
    // found.
    const TiXmlNode* first = element.FirstChild();
    const TiXmlText* text = first ? first->ToText() : nullptr;
    return text ? zrplatform::fromTinyXmlText(text->ValueStr()) : std::wstring();
}

std::optional<std::wstring> childElementText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child ? std::optional<std::wstring>(elementText(*child)) : std::nullopt;
}

bool parseOlderDocument(const std::wstring& text, TiXmlDocument& document)
{
    return zrplatform::parseTinyXml(document, zrcommon::toUTF8(text));
}

std::optional<std::wstring> childNodeText(const zrplatform::XMLNode& parent, const wchar_t* name)
{
    const zrplatform::XMLNode child = parent.getChildNode(name);
    return child.isEmpty() ? std::nullopt : std::optional<std::wstring>(child.getText());
}

std::optional<zrplatform::XMLNode> parseOlderRecord(const std::wstring& text)
{
    TiXmlDocument document;
    if (!parseOlderDocument(text, document))
        return std::nullopt;
    return zrplatform::XMLNode::fromTinyXml(document.RootElement());
}

bool readIntAttribute(const TiXmlElement* element, const char* name, int& out)
{
    std::wstring text;
    if (!readTextAttribute(element, name, text))
        return false;
    const std::optional<int> value = parseClampedInt(text);
    if (value)
        out = *value;
    return value.has_value();
}

} // namespace dataengine
