#include "common/XMLHelpers.h"

#include "common/ZRNumbers.h"
#include "platform/Format.h"

namespace zrcommon {

namespace {

// An integer text (a sign allowed) read by toInt: a number past the 32-bit range is held at its end, and a
// lone sign passes the test and then throws toInt's error.
bool readInt(const std::wstring& text, int& value)
{
    if (!ZRNumbers::isInt(text, true))
        return false;
    value = ZRNumbers::toInt(text);
    return true;
}

} // namespace

void xmlAddAttribute(XMLNode& element, const std::wstring& name, const std::wstring& value)
{
    element.addAttribute(name, value);
}

void xmlAddIntAttribute(XMLNode& element, const std::wstring& name, int value)
{
    element.addAttribute(name, zrplatform::formatString(L"%d", value));
}

// The attributes are read where the tree holds them: every item loaded reads dozens.
bool xmlGetAttribute(const XMLNode& element, std::wstring_view name, std::wstring& value)
{
    const std::wstring* attribute = element.findAttribute(name);
    if (!attribute)
        return false;
    value = *attribute;
    return true;
}

bool xmlTakeAttribute(XMLNode element, std::wstring_view name, std::wstring& value)
{
    std::optional<std::wstring> taken = element.takeAttribute(name);
    if (!taken)
        return false;
    value = std::move(*taken);
    return true;
}

bool xmlGetIntAttribute(const XMLNode& element, std::wstring_view name, int& value)
{
    const std::wstring* attribute = element.findAttribute(name);
    return attribute && readInt(*attribute, value);
}

bool xmlGetBoolAttribute(const XMLNode& element, std::wstring_view name, bool& value)
{
    int number = 0;
    if (!xmlGetIntAttribute(element, name, number))
        return false;
    value = number != 0;
    return true;
}

void xmlAddText(XMLNode& element, const std::wstring& text)
{
    element.addText(text);
}

void xmlAddRawText(XMLNode& element, const wchar_t* text)
{
    if (text)
        element.addText(text);
}

void xmlAddIntText(XMLNode& element, int value)
{
    element.addText(zrplatform::formatString(L"%d", value));
}

void xmlAddUIntText(XMLNode& element, unsigned int value)
{
    element.addText(zrplatform::formatString(L"%u", value));
}

bool xmlGetIntText(const XMLNode& element, int& value)
{
    return readInt(element.getText(), value);
}

std::wstring xmlToString(const XMLNode& element)
{
    return element.createXMLString(true);
}

} // namespace zrcommon
