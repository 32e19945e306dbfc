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

bool readIntChild(const zrplatform::XMLNode& parent, const wchar_t* name, int& value)
{
    const zrplatform::XMLNode child = parent.getChildNode(name);
    return !child.isEmpty() && zrcommon::xmlGetIntText(child, value);
}

void addTextChild(TiXmlElement& parent, const char* name, const std::wstring& text)
{
    TiXmlElement child(name);
    child.InsertEndChild(TiXmlText(zrplatform::toTinyXmlText(text)));
    parent.InsertEndChild(child);
}

bool readUnsignedChild(const TiXmlElement* parent, const char* name, int& value)
{
    const std::optional<std::wstring> text = childElementText(*parent, name);
    return text && tryParseCount(*text, value);
}

} // namespace

SearchData::SearchData(int dataType, const std::wstring& text, bool wholeWordOnly, bool matchCase)
    : whole_word_only(wholeWordOnly), match_case(matchCase), data_type(dataType), value(text)
{
}

bool SearchData::matchesCategories(const zrcommon::ZRBitMask& mask) const { return cats_mask.intersects(mask); }

void SearchData::addCategories(const zrcommon::ZRBitMask& mask) { cats_mask = cats_mask | mask; }

void SearchData::removeCategories(const zrcommon::ZRBitMask& mask)
{
    const int length = static_cast<int>(std::max(cats_mask.getMask().size(), mask.getMask().size()));
    cats_mask = cats_mask & mask.inverted(length);
}

void SearchData::toXML(zrplatform::XMLNode& element) const
{
    zrplatform::XMLNode child = element.addChild(L"data_type");
    zrcommon::xmlAddIntText(child, data_type);
    child = element.addChild(L"match_case");
    zrcommon::xmlAddIntText(child, match_case ? 1 : 0);
    child = element.addChild(L"value");
    zrcommon::xmlAddText(child, value);
    child = element.addChild(L"whole_word_only");
    zrcommon::xmlAddIntText(child, whole_word_only ? 1 : 0);
    child = element.addChild(L"cats_mask");
    zrcommon::xmlAddText(child, cats_mask.getMask());
}

bool SearchData::fromXML(const zrplatform::XMLNode& element)
{
    try {
        return readFrom(element);
    } catch (const zrcommon::ZRException&) {
        return false; // a malformed mask
    }
}

bool SearchData::readFrom(const zrplatform::XMLNode& element)
{
    int number = 0;
    if (!readIntChild(element, L"data_type", number))
        return false;
    data_type = number;
    if (!readIntChild(element, L"match_case", number))
        return false;
    match_case = number != 0;
    const zrplatform::XMLNode valueNode = element.getChildNode(L"value");
    if (valueNode.isEmpty())
        return false;
    value = valueNode.getText();
    if (!readIntChild(element, L"whole_word_only", number))
        return false;
    whole_word_only = number != 0;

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

bool SearchData::fromXML(const TiXmlElement* element)
{
    if (!element)
        return false;
    try {
        int number = 0;
        if (!readUnsignedChild(element, "data_type", number))
            return false;
        data_type = number;
        if (!readUnsignedChild(element, "match_case", number))
            return false;
        match_case = number != 0;
        const TiXmlElement* valueElement = element->FirstChildElement("value");
        if (!valueElement)
            return false;
        value = elementText(*valueElement);
        if (!readUnsignedChild(element, "whole_word_only", number))
            return false;
        whole_word_only = number != 0;

        if (!fileKeepsCategoryMask()) {
            cats_mask = zrcommon::ZRBitMask();
            return true;
        }
        const TiXmlElement* maskElement = element->FirstChildElement("cats_mask");
        if (!maskElement)
            return false;
        cats_mask.setMask(elementText(*maskElement));
        return true;
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

} // namespace dataengine
