/*
 * Edits the category mask of the search criteria and converts the criteria to and from XML. Two
 * writers produce the same five children in the same order, one into a given XMLNode and one as a
 * separate TinyXML element. One reader serves both formats: the format argument decides how
 * integers are parsed, while the version in the open file's header decides whether a category mask
 * is expected. That header must therefore be in place before criteria are read.
 */
#include "dataengine/SearchData.h"

#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"

#include <tinyxml.h>

#include <algorithm>

namespace dataengine {

namespace {

// Files before major version 2 kept no categories in their criteria.
bool fileKeepsCategoryMask() { return getFileHeader().getFileMajorVersion() > 1; }

// A missing child and a text that does not parse both give false, so callers take value over only
// after true.
bool readIntChild(const zrplatform::XMLNode& parent, const wchar_t* name, RecordFormat format, int& value)
{
    const zrplatform::XMLNode child = parent.getChildNode(name);
    if (child.isEmpty())
        return false;
    if (format == RecordFormat::olderFile)
        return tryParseCount(child.getText(), value);
    return zrcommon::xmlGetIntText(child, value);
}

// InsertEndChild stores a copy of the node it is given, so the local element may go out of scope.
// For the same reason the text has to be in the child before the child is inserted into its
// parent.
void addTextChild(TiXmlElement& parent, const char* name, const std::wstring& text)
{
    TiXmlElement child(name);
    child.InsertEndChild(TiXmlText(zrplatform::toTinyXmlText(text)));
    parent.InsertEndChild(child);
}

} // namespace

SearchData::SearchData(int dataType, const std::wstring& text, bool wholeWordOnly, bool matchCase)
    : whole_word_only(wholeWordOnly), match_case(matchCase), data_type(dataType), value(text)
{
}

bool SearchData::matchesCategories(const zrcommon::ZRBitMask& mask) const { return cats_mask.intersects(mask); }

void SearchData::addCategories(const zrcommon::ZRBitMask& mask) { cats_mask |= mask; }

void SearchData::removeCategories(const zrcommon::ZRBitMask& mask)
{
    cats_mask = cats_mask.difference(mask, false);
}

void SearchData::toXML(zrplatform::XMLNode& element) const
{
    zrplatform::XMLNode child = element.addChild(L"data_type");
    zrcommon::xmlAddIntText(child, data_type);
    child = element.addChild(L"match_case");
    // Flags are written as 1 or 0, but the reader takes any number other than 0 as set.
    zrcommon::xmlAddIntText(child, match_case ? 1 : 0);
    child = element.addChild(L"value");
    zrcommon::xmlAddText(child, value);
    child = element.addChild(L"whole_word_only");
    zrcommon::xmlAddIntText(child, whole_word_only ? 1 : 0);
    child = element.addChild(L"cats_mask");
    zrcommon::xmlAddText(child, cats_mask.getMask());
}

bool SearchData::fromXML(const zrplatform::XMLNode& element, RecordFormat format)
{
    // A missing child comes back as false, a bad mask as an exception, and the caller sees false
    // for both. The mask is read last, so by the time it throws the other four members already
    // hold the new values.
    try {
        return readFrom(element, format);
    } catch (const zrcommon::ZRException&) {
        return false; // a malformed mask
    }
}

bool SearchData::readFrom(const zrplatform::XMLNode& element, RecordFormat format)
{
    int number = 0;
    if (!readIntChild(element, L"data_type", format, number))
        return false;
    // Each member is assigned only after its own child was read, so a failing child leaves that
    // member at its earlier value.
    data_type = number;
    if (!readIntChild(element, L"match_case", format, number))
        return false;
    match_case = number != 0;
    const zrplatform::XMLNode valueNode = element.getChildNode(L"value");
    if (valueNode.isEmpty())
        return false;
    value = valueNode.getText();
    // The criteria are copied into every run of the list: a stored text of 20 MB cost the program 5 s and half a
    // gigabyte to start, and the search box would have cut it at the first search anyway.
    if (value.size() > MAX_VALUE_LENGTH)
        value.resize(MAX_VALUE_LENGTH);
    if (!readIntChild(element, L"whole_word_only", format, number))
        return false;
    whole_word_only = number != 0;

    // With major version 1 the mask is emptied, so no categories from an earlier use of this
    // object remain, and the child is not looked for. From version 2 on, a missing child fails the
    // read.
    if (!fileKeepsCategoryMask()) {
        cats_mask = zrcommon::ZRBitMask();
        return true;
    }
    const zrplatform::XMLNode maskNode = element.getChildNode(L"cats_mask");
    if (maskNode.isEmpty())
        return false;
    cats_mask.setMask(maskNode.getText());
    return true;
}

// Passing the result to LinkEndChild hands over its ownership; InsertEndChild would copy it and
// leave this element for the caller to delete.
TiXmlElement* SearchData::toXML() const
{
    auto* element = new TiXmlElement("search_data");
    addTextChild(*element, "data_type", zrplatform::formatString(L"%d", data_type));
    addTextChild(*element, "match_case", match_case ? L"1" : L"0");
    addTextChild(*element, "value", value);
    addTextChild(*element, "whole_word_only", whole_word_only ? L"1" : L"0");
    addTextChild(*element, "cats_mask", cats_mask.getMask());
    return element;
}

} // namespace dataengine
