#pragma once
// Reading stored texts without throwing: numbers, attributes and element texts are read as they are, and a
// text that is not a number simply counts as no number.
#include <optional>
#include <string>

#include "platform/XMLNode.h"

class TiXmlDocument;
class TiXmlElement;

namespace dataengine {

// An optional sign followed by at least one digit, within the 32-bit range.
bool tryParseInt(const std::wstring& text, int& out);

// The same form, with a value past the 32-bit range held at the range's end; nothing when it is no integer.
std::optional<int> parseClampedInt(const std::wstring& text);

// Digits only (no sign): a count or an id, held above the 32-bit range at INT32_MAX.
bool tryParseCount(const std::wstring& text, int& out);

// An optional sign, digits and at most one decimal point (at least one digit), giving a finite number.
// The text must not start with the decimal point.
bool tryParseFloat(const std::wstring& text, wchar_t decimalPoint, double& out);

// An integer attribute read as tryParseInt reads it; false when missing or not an integer.
bool readIntAttribute(const zrplatform::XMLNode& element, const std::wstring& name, int& out);

// The same on an element of the older single-file format, whose texts are UTF-8.
bool readIntAttribute(const TiXmlElement* element, const char* name, int& out);
bool readTextAttribute(const TiXmlElement* element, const char* name, std::wstring& out);
// The text of an element of that format, empty when it has none; and of its first child of that name,
// nothing when there is no such child.
std::wstring elementText(const TiXmlElement& element);
std::optional<std::wstring> childElementText(const TiXmlElement& parent, const char* name);
// Parses a document of that format as UTF-8 with its white space kept; false when it is malformed.
bool parseOlderDocument(const std::wstring& text, TiXmlDocument& document);

} // namespace dataengine
