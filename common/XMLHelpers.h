#pragma once
// Reading and writing attributes and texts of XML elements, with numbers in decimal.
// A reader that answers false leaves its out value unchanged.
#include "platform/XMLNode.h"

#include <string>
#include <string_view>

namespace zrcommon {

using zrplatform::XMLNode;

void xmlAddAttribute(XMLNode& element, const std::wstring& name, const std::wstring& value);
void xmlAddIntAttribute(XMLNode& element, const std::wstring& name, int value);

// False when the attribute is missing (or, for numbers, not an integer with optional sign).
bool xmlGetAttribute(const XMLNode& element, std::wstring_view name, std::wstring& value);
// The same moved out of the element, which keeps an empty value: for a reader that discards the element.
bool xmlTakeAttribute(XMLNode element, std::wstring_view name, std::wstring& value);
bool xmlGetIntAttribute(const XMLNode& element, std::wstring_view name, int& value);
// The integer read as a flag: not 0 is true.
bool xmlGetBoolAttribute(const XMLNode& element, std::wstring_view name, bool& value);

void xmlAddText(XMLNode& element, const std::wstring& text);
void xmlAddRawText(XMLNode& element, const wchar_t* text);
void xmlAddIntText(XMLNode& element, int value);
void xmlAddUIntText(XMLNode& element, unsigned int value);

// The element's first text (empty when it has none) read as an integer with optional sign.
bool xmlGetIntText(const XMLNode& element, int& value);

// The element as formatted XML text.
std::wstring xmlToString(const XMLNode& element);

} // namespace zrcommon
