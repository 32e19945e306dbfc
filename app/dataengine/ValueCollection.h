#pragma once
// The value list of a combo-box field. Every value has an id; an item stores the id of the chosen value,
// so renaming a value changes every item that uses it and reordering the list changes none. Values are
// held in the stored form of the field's value type and shown in the display form.
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/XMLNode.h"

class TiXmlElement;

namespace dataengine {

struct ValueCollectionItem {
    ValueCollectionItem(int itemId, std::wstring text) : id(itemId), value(std::move(text)) {}
    bool operator==(const ValueCollectionItem& other) const { return id == other.id && value == other.value; }

    int id;
    std::wstring value;
    // Whether the value holds a web or e-mail address, set by the collection for the values it holds: the items
    // that choose a huge value do not each search it again.
    bool hasLink = false;
};

class ValueCollection {
public:
    // False when the text is not valid for the type; the new value gets max_id + 1.
    bool addValue(const std::wstring& displayText, int valueType);
    bool renameValue(int id, const std::wstring& displayText, int valueType);
    bool removeValue(int id);
    bool moveUp(int id);
    bool moveDown(int id);
    bool canMoveUp(int id) const;
    bool canMoveDown(int id) const;

    // Some value equals the text in stored form (case-sensitive).
    bool hasValue(const std::wstring& displayText, int valueType) const;
    bool hasEmptyValue() const;
    // No two values have equal texts (case-sensitive).
    bool isUnique() const;

    // The display form of the value with the id, at most its first maxCharacters; empty when none has it.
    std::wstring getTextById(int id, int valueType, size_t maxCharacters = std::wstring::npos) const;
    // The same of the value at that place in the list.
    std::wstring getTextAt(size_t place, int valueType, size_t maxCharacters = std::wstring::npos) const;
    // The place in the list of the value with the id; -1 when none has it.
    int placeOf(int id) const;
    // What an item's stored id shows: the value of that id, empty for a text that is no unsigned integer.
    std::wstring getTextForValue(const std::wstring& text, int valueType,
                                 size_t maxCharacters = std::wstring::npos) const;
    // The value an item's stored id chooses, where it stands; null where it chooses none.
    const ValueCollectionItem* findChosen(const std::wstring& itemValue) const;
    // All display forms joined by ", ".
    std::wstring getDisplayText(int valueType) const;
    // Replaces the list's content with every value (id, display text) in order.
    void getItems(std::list<ValueCollectionItem>& out, int valueType) const;
    // Converts every value when the field's value type changes; ids and order stay.
    void convertValues(int oldValueType, int newValueType, int style);

    // Values, ids and order differ; max_id is not compared.
    bool operator!=(const ValueCollection& other) const { return m_Values != other.m_Values; }

    // Adds max_id and the values to the field's "value_collection" element.
    void toXML(zrplatform::XMLNode& element) const;
    // Appends the element's values; false at the first malformed part (values read before it stay).
    bool fromXML(const zrplatform::XMLNode& element);
    // The older single-file format: an element of its own (the caller owns it), and its reader.
    TiXmlElement* toXML() const;
    std::wstring toXmlString() const;

    const std::vector<ValueCollectionItem>& getValues() const { return m_Values; }

    int max_id = 1; // the highest id handed out so far

private:
    std::vector<ValueCollectionItem>::iterator find(int id);
    std::vector<ValueCollectionItem>::const_iterator find(int id) const;
    static void store(ValueCollectionItem& item, std::wstring storedText);
    // A document whose counter is behind its ids would hand out an id twice.
    void raiseMaxIdToIdsInUse();
    // Rebuilds the index after values were taken away or moved; the first value of an id is the one it finds.
    void reindex();

    std::vector<ValueCollectionItem> m_Values;
    // Id to the place of its first value: every item's shown value is looked up by id, and a walk of a long
    // list for each would make loading many items quadratic.
    std::unordered_map<int, size_t> m_Places;
};

} // namespace dataengine
