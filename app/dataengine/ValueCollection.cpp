/*
 * Maintains an ordered list of selectable values whose ids survive renaming and moving, because an
 * item stores the id of its choice. m_Values holds the order and m_Places maps each id to its
 * position, so a removal or swap must be followed by reindex. addValue takes new ids by counting
 * max_id up, so a removed id is not handed out again. Display text is converted to stored form on
 * the way in and back on the way out, and store writes the value together with its link flag.
 */
#include "dataengine/ValueCollection.h"

#include "common/PatternFinders.h"
#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "dataengine/ValueConversion.h"
#include "dataengine/ValueParsing.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace dataengine {

bool ValueCollection::addValue(const std::wstring& displayText, int valueType)
{
    // An id past the counter's range could only repeat one in use.
    if (max_id == INT_MAX || !validateValue(displayText, valueType, nullptr, nullptr))
        return false;
    ++max_id;
    // The size before the append is the new value's position. With two values left and max_id 4,
    // the new one gets id 5 at position 2.
    m_Places.emplace(max_id, m_Values.size());
    store(m_Values.emplace_back(max_id, std::wstring()), toStoredValue(displayText, valueType));
    return true;
}

bool ValueCollection::renameValue(int id, const std::wstring& displayText, int valueType)
{
    auto it = find(id);
    if (it == m_Values.end() || !validateValue(displayText, valueType, nullptr, nullptr))
        return false;
    // Id and position stay, so no reindex is needed and items that chose this value show the new
    // text.
    store(*it, toStoredValue(displayText, valueType));
    return true;
}

bool ValueCollection::removeValue(int id)
{
    auto it = find(id);
    if (it == m_Values.end())
        return false;
    // Later values move down one position, which makes their entries in m_Places wrong until
    // reindex. max_id is not lowered: an item still holding the removed id then finds no value
    // instead of a different one.
    m_Values.erase(it);
    reindex();
    return true;
}

bool ValueCollection::moveUp(int id)
{
    if (!canMoveUp(id))
        return false;
    auto it = find(id);
    // canMoveUp has shown that the value exists and is not the first, so there is a previous one
    // to swap with.
    std::iter_swap(it, std::prev(it));
    reindex();
    return true;
}

bool ValueCollection::moveDown(int id)
{
    if (!canMoveDown(id))
        return false;
    auto it = find(id);
    std::iter_swap(it, std::next(it));
    reindex();
    return true;
}

bool ValueCollection::canMoveUp(int id) const
{
    auto it = find(id);
    return it != m_Values.end() && it != m_Values.begin();
}

bool ValueCollection::canMoveDown(int id) const
{
    auto it = find(id);
    return m_Values.size() > 1 && it != m_Values.end() && std::next(it) != m_Values.end();
}

bool ValueCollection::hasValue(const std::wstring& displayText, int valueType) const
{
    // The comparison is made in stored form and is exact, so case matters.
    const std::wstring stored = toStoredValue(displayText, valueType);
    return std::any_of(m_Values.begin(), m_Values.end(), [&](const ValueCollectionItem& v) { return v.value == stored; });
}

bool ValueCollection::hasEmptyValue() const
{
    return std::any_of(m_Values.begin(), m_Values.end(), [](const ValueCollectionItem& v) { return v.value.empty(); });
}

bool ValueCollection::isUnique() const
{
    // Asked after each change in the value list dialog: a list of very many values is not copied for it.
    std::unordered_set<std::wstring_view> seen;
    // The views point into the strings of m_Values, which must not change while the set is in use.
    // Two empty values count as duplicates.
    seen.reserve(m_Values.size());
    for (const ValueCollectionItem& v : m_Values)
        if (!seen.insert(v.value).second)
            return false;
    return true;
}

std::wstring ValueCollection::getTextById(int id, int valueType, size_t maxCharacters) const
{
    auto it = find(id);
    return it == m_Values.end() ? std::wstring()
                                : getTextAt(static_cast<size_t>(it - m_Values.begin()), valueType, maxCharacters);
}

std::wstring ValueCollection::getTextAt(size_t place, int valueType, size_t maxCharacters) const
{
    // at throws std::out_of_range for a position past the end.
    const std::wstring& stored = m_Values.at(place).value;
    // Every type but a date shows its stored characters one for one, so a cut needs no copy of a huge value.
    const bool cutFirst = maxCharacters < stored.size() && valueType != TYPE_DATE && valueType != TYPE_DATETIME;
    // With a limit of 10 and 5000 stored characters, only 10 are copied and converted. A date is
    // converted whole and cut afterwards, because its shown text does not match the stored one
    // character for character.
    std::wstring shown =
        cutFirst ? toDisplayValue(stored.substr(0, maxCharacters), valueType) : toDisplayValue(stored, valueType);
    if (shown.size() > maxCharacters)
        shown.resize(maxCharacters);
    return shown;
}

int ValueCollection::placeOf(int id) const
{
    auto it = find(id);
    return it == m_Values.end() ? -1 : static_cast<int>(it - m_Values.begin());
}

std::wstring ValueCollection::getTextForValue(const std::wstring& text, int valueType, size_t maxCharacters) const
{
    const ValueCollectionItem* chosen = findChosen(text);
    // findChosen returns a pointer into m_Values, whose elements are contiguous, so the difference
    // to data() is the position.
    return chosen ? getTextAt(static_cast<size_t>(chosen - m_Values.data()), valueType, maxCharacters) : std::wstring();
}

const ValueCollectionItem* ValueCollection::findChosen(const std::wstring& itemValue) const
{
    int id = 0;
    // The item's text is an id, not a position: "3" chooses the value with id 3 wherever it
    // stands. Text that is not a count, or an id not in the list, gives null.
    if (!tryParseCount(itemValue, id))
        return nullptr;
    const auto it = find(id);
    return it == m_Values.end() ? nullptr : &*it;
}

std::wstring ValueCollection::getDisplayText(int valueType) const
{
    std::wstring text;
    for (const ValueCollectionItem& v : m_Values) {
        // Addresses are compared, not texts, so a later value equal to the first still gets its
        // separator.
        if (&v != &m_Values.front())
            text += L", ";
        text += toDisplayValue(v.value, valueType);
    }
    return text;
}

void ValueCollection::getItems(std::list<ValueCollectionItem>& out, int valueType) const
{
    out.clear();
    for (const ValueCollectionItem& v : m_Values)
        out.emplace_back(v.id, toDisplayValue(v.value, valueType));
}

void ValueCollection::convertValues(int oldValueType, int newValueType, int style)
{
    const std::shared_ptr<const Properties> properties = getProperties();
    const ConversionFormat format(properties->getDateMask(), properties->getDateTimeMask(), properties->getDecimalPoint(),
                                  L' ');
    for (ValueCollectionItem& v : m_Values) {
        // Each value goes from stored form to the old type's display text, through the conversion,
        // and into the new type's stored form. Ids and order do not change, so the items' choices
        // still hold and m_Places stays right.
        const std::wstring converted =
            convertValue(toDisplayValue(v.value, oldValueType), oldValueType, newValueType, style, format);
        store(v, toStoredValue(converted, newValueType));
    }
}

void ValueCollection::toXML(zrplatform::XMLNode& element) const
{
    zrcommon::xmlAddIntAttribute(element, L"max_id", max_id);
    for (const ValueCollectionItem& v : m_Values) {
        zrplatform::XMLNode child = element.addChild(L"value");
        zrcommon::xmlAddIntAttribute(child, L"id", v.id);
        zrcommon::xmlAddText(child, v.value);
    }
}

// Values are appended to those already present, and a false return leaves the ones read so far, so
// this is meant for an empty collection.
bool ValueCollection::fromXML(const zrplatform::XMLNode& element)
{
    if (element.isEmpty() || element.getName() != L"value_collection")
        return false;
    if (!zrcommon::xmlGetIntAttribute(element, L"max_id", max_id))
        return false;
    for (const zrplatform::XMLNode& child : element.getChildNodes()) {
        int id = 0;
        if (!zrcommon::xmlGetIntAttribute(child, L"id", id))
            return false;
        // emplace keeps an existing entry, so when two children carry the same id, find returns
        // the first; reindex settles it the same way.
        m_Places.emplace(id, m_Values.size());
        store(m_Values.emplace_back(id, std::wstring()), child.getText());
    }
    // A stored max_id of 3 beside a value with id 7 becomes 7, so the next value added gets 8 and
    // not an id in use.
    raiseMaxIdToIdsInUse();
    return true;
}

// The caller owns the returned element and must delete it, as toXmlString does through its
// unique_ptr.
TiXmlElement* ValueCollection::toXML() const
{
    auto* element = new TiXmlElement("value_collection");
    element->SetAttribute("max_id", max_id);
    for (const ValueCollectionItem& v : m_Values) {
        TiXmlElement child("value");
        child.SetAttribute("id", v.id);
        child.InsertEndChild(TiXmlText(zrplatform::toTinyXmlText(v.value)));
        // TinyXML inserts a copy, so the local child may go out of scope.
        element->InsertEndChild(child);
    }
    return element;
}

std::wstring ValueCollection::toXmlString() const
{
    std::unique_ptr<TiXmlElement> element(toXML());
    TiXmlPrinter printer;
    element->Accept(&printer);
    return zrcommon::fromUTF8(printer.CStr());
}

void ValueCollection::store(ValueCollectionItem& item, std::wstring storedText)
{
    item.value = std::move(storedText);
    item.hasLink = zrcommon::containsLink(item.value, 3);
}

std::vector<ValueCollectionItem>::iterator ValueCollection::find(int id)
{
    const auto place = m_Places.find(id);
    // The position is used unchecked, so m_Places must match m_Values whenever this is called.
    return place == m_Places.end() ? m_Values.end() : m_Values.begin() + static_cast<std::ptrdiff_t>(place->second);
}

std::vector<ValueCollectionItem>::const_iterator ValueCollection::find(int id) const
{
    const auto place = m_Places.find(id);
    return place == m_Places.end() ? m_Values.end() : m_Values.begin() + static_cast<std::ptrdiff_t>(place->second);
}

void ValueCollection::reindex()
{
    m_Places.clear();
    for (size_t place = 0; place < m_Values.size(); ++place)
        m_Places.emplace(m_Values[place].id, place);
}

void ValueCollection::raiseMaxIdToIdsInUse()
{
    for (const ValueCollectionItem& v : m_Values)
        max_id = std::max(max_id, v.id);
}

} // namespace dataengine
