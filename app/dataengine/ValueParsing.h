#pragma once
// Reading stored texts without throwing: numbers, attributes and element texts are read as they are, and a
// text that is not a number simply counts as no number.
#include <optional>
#include <string>

#include "platform/XMLNode.h"

class TiXmlDocument;
class TiXmlElement;

namespace dataengine {

// Integers are all read by ZRNumbers::parseInt; these name the three rules the engine uses.

// A value a user gives for an integer: an optional sign followed by at least one digit, within the 32-bit
// range. A larger number is refused rather than changed, since a field could not hold it.
bool tryParseInt(const std::wstring& text, int& out);

// A stored integer: the same form, with a value past the 32-bit range held at the range's end, as the stored
// forms' own conversion does; nothing when it is no integer.
std::optional<int> parseClampedInt(const std::wstring& text);

// Digits only (no sign): a stored count or id, held above the 32-bit range at INT32_MAX.
bool tryParseCount(const std::wstring& text, int& out);

// The decimal number at the start of a text, as the older single-file format's integer attributes are read:
// white space before it is skipped and whatever follows it ignored; held at the 32-bit range's ends like a
// stored integer. Nothing when the text does not start with one.
std::optional<int> parseLeadingInt(const std::wstring& text);

// An optional sign, digits and at most one decimal point (at least one digit), giving a finite number.
// The text must not start with the decimal point.
bool tryParseFloat(const std::wstring& text, wchar_t decimalPoint, double& out);

// A stored integer attribute (parseClampedInt) of an element of the older single-file format, whose texts are
// UTF-8; false when missing or no integer. The records' own elements use xmlGetIntAttribute.
bool readIntAttribute(const TiXmlElement* element, const char* name, int& out);
bool readTextAttribute(const TiXmlElement* element, const char* name, std::wstring& out);
// The text of an element of that format, empty when it has none; and of its first child of that name,
// nothing when there is no such child.
std::wstring elementText(const TiXmlElement& element);
std::optional<std::wstring> childElementText(const TiXmlElement& parent, const char* name);
// Parses a document of that format as UTF-8 with its white space kept; false when it is malformed or nests
// too deep to parse.
bool parseOlderDocument(const std::wstring& text, TiXmlDocument& document);
// The first text of a child element of a record; nothing when there is no such child.
std::optional<std::wstring> childNodeText(const zrplatform::XMLNode& parent, const wchar_t* name);
// The same document's root element, converted once so that each record class reads it with its one reader:
// nothing when the document is malformed, the empty node when it holds no element.
std::optional<zrplatform::XMLNode> parseOlderRecord(const std::wstring& text);

} // namespace dataengine
