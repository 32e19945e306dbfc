#include "dataengine/ValueParsing.h"

#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "platform/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>
#include <optional>

namespace dataengine {

using zrcommon::ZRNumbers;

bool tryParseInt(const std::wstring& text, int& out)
{
    if (!ZRNumbers::isInt(text, true) || !ZRNumbers::isDigit(text.back()))
        return false;
    errno = 0;
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != L'\0' || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

std::optional<int> parseClampedInt(const std::wstring& text)
{
    if (!ZRNumbers::isInt(text, true) || !ZRNumbers::isDigit(text.back()))
        return std::nullopt;
    return ZRNumbers::toInt(text);
}

bool tryParseCount(const std::wstring& text, int& out)
{
    if (!ZRNumbers::isInt(text, false))
        return false;
    errno = 0;
    const unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
    out = errno == ERANGE || value > INT_MAX ? INT_MAX : static_cast<int>(value);
    return true;
}

bool tryParseFloat(const std::wstring& text, wchar_t decimalPoint, double& out)
{
    if (!ZRNumbers::isFloat(text, decimalPoint, true))
        return false;
    if (std::count(text.begin(), text.end(), decimalPoint) > 1 || std::none_of(text.begin(), text.end(), ZRNumbers::isDigit))
        return false;
    try {
        const double value = ZRNumbers::toFloat(text, decimalPoint);
        if (!std::isfinite(value))
            return false;
        out = value;
        return true;
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

bool readIntAttribute(const zrplatform::XMLNode& element, const std::wstring& name, int& out)
{
    const std::optional<std::wstring> text = element.getAttribute(name);
    return text && tryParseInt(*text, out);
}

bool readTextAttribute(const TiXmlElement* element, const char* name, std::wstring& out)
{
    const std::string* text = element->Attribute(std::string(name));
    if (!text)
        return false;
    out = zrplatform::fromTinyXmlText(*text);
    return true;
}

std::wstring elementText(const TiXmlElement& element)
{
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
    zrplatform::keepTinyXmlWhiteSpace();
    document.Parse(zrplatform::toUtf8(text).c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

bool readIntAttribute(const TiXmlElement* element, const char* name, int& out)
{
    std::wstring text;
    return readTextAttribute(element, name, text) && tryParseInt(text, out);
}

} // namespace dataengine
