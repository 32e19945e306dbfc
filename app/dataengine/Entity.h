#pragma once
// A form definition: the name of an item type, its ordered fields with their layout, the categories new
// items are filed under, and its dates. Items derive from it and carry their values in the same fields.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "common/TextSegment.h"
#include "common/ZRBitMask.h"
#include "common/ZRByteBuffer.h"
#include "platform/SystemTime.h"
#include "dataengine/Field.h"
#include "dataengine/FieldMap.h"
#include "dataengine/SearchData.h"
#include "dataengine/ValueCache.h"
#include "platform/XMLNode.h"
#include "zrdb/ZRSQLXMLDataItem.h"

namespace zrcrypt {
class ZRArchive;
}

namespace dataengine {

class Entity : public zrdb::ZRSQLXMLDataItem {
    ZR_DECLARE_DYNCREATE(Entity)

public:
    using FieldMap = dataengine::FieldMap;

    explicit Entity(const std::wstring& entityName = std::wstring());
    Entity(const Entity& other) = default;
    Entity& operator=(const Entity& other) = default;
    // An item handed on is moved, not copied: its values can be many megabytes.
    Entity(Entity&& other) = default;
    Entity& operator=(Entity&& other) = default;
    ~Entity() override = default;

    static const Entity& getEmptyEntity();

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& out, bool store, bool count) override;
    // Reads the object from a loading archive of the older single-file format.
    void serializeArchive(zrcrypt::ZRArchive& archive);

    // Fields
    const Field& getFieldByOrderId(const int& orderId) const;
    // Never null: a default field when no field has the tab order.
    virtual const Field* getFieldByTabOrder(const int& tabOrder) const;
    Field addField(const std::wstring& fieldName, const int& valueType, const int& representation, int fieldStyle,
                   const RECT& rect, bool userField);
    // Every order id must be present (std::out_of_range otherwise); nothing changes unless all are.
    void removeFields(std::vector<Field> toRemove);
    void updateField(const Field& field);
    // Every order id must be present (ZRException otherwise); nothing changes unless all are.
    void setFields(const FieldMap& newFields);
    void setUserFields(const FieldMap& newUserFields);
    const std::vector<Field>& getFieldList();
    int countUserFieldsOfType(int valueType) const;

    // Dates and categories
    void setCreationDate(const SYSTEMTIME& date);
    void setModificationDate(const SYSTEMTIME& date);
    SYSTEMTIME getCreationDate() const;
    SYSTEMTIME getModificationDate() const;
    std::wstring getCreationDateText(const std::wstring& mask) const;
    std::wstring getModificationDateText(const std::wstring& mask) const;
    void refreshCaches(bool withFields);
    void addCategories(const zrcommon::ZRBitMask& mask);
    void removeCategories(const zrcommon::ZRBitMask& mask);

    bool operator==(const Entity& other) const;
    bool operator!=(const Entity& other) const { return !(*this == other); }
    bool matches(const SearchData& criteria, bool includeUncategorised, Field::EntryMatches* entries = nullptr) const;

    // Operations for items
    std::wstring getDescription(size_t maxCharacters = std::wstring::npos) const;
    // The same into the given text, whose buffer a caller making many descriptions keeps.
    void getDescription(std::wstring& description, size_t maxCharacters = std::wstring::npos) const;
    // The description as a sort orders it (Field::SortKey::foldText), made with the fields' caches; null when
    // the fields changed here since, or when it is too long to keep beside the item.
    const std::string* getFoldedDescription() const { return m_FoldedDescription ? &*m_FoldedDescription : nullptr; }
    // The description split at its links, from the fields' own segments: made when asked for, so that an item
    // does not keep its description twice. A list's cell asks only for what a line can show.
    std::list<zrcommon::TextSegment> getTextSegments(size_t maxCharacters = std::wstring::npos) const;
    // kinds: 1 web addresses, 2 e-mail addresses.
    void collectLinks(std::list<std::wstring>& out, int kinds, bool descriptionOnly) const;
    std::wstring toHtml() const;
    void getImageIds(std::list<int>& out) const;
    bool fieldIsEmpty(const int& orderId) const;
    std::wstring makeUniqueUserFieldName(const std::wstring& candidate) const;
    void keepMaxIntegerValues(const Entity& item);
    // From when one of the item's alarms is due (getSystemTimeTicks); none when none of them can be.
    std::optional<std::uint64_t> getAlarmDueTicks() const;
    // Stamps a new form or item with the current date; a new item's Initialize fields get their first
    // values, integers from the highest values of the form's items.
    static void initializeNew(Entity& object, bool definition, const Entity& highestValues);

    // Stored forms
    virtual void toXML(zrplatform::XMLNode& element) const;
    // The field values are moved out of the element: every reader discards it after reading, and a large
    // value is not held twice.
    virtual bool fromXML(const zrplatform::XMLNode& element, RecordFormat format = RecordFormat::database);

    // The encrypted record; a loaded row hands it over to the object initialized from it.
    mutable zrcommon::ZRByteBuffer chunk;
    FieldMap fields;
    FieldMap userfields;
    int userfield_maxorderid = 0;
    int maxorderid = 0;
    int defid = -1;
    std::wstring name;
    int id = -1;
    std::wstring creationdate;
    std::wstring modificationdate;
    zrcommon::ZRBitMask cats_mask;
    zrcommon::ZRBitMask default_cats_mask;

protected:
    bool initialize() override;
    std::wstring getTableName() const override;

    // Counters read from a document never hand out an order id that is in use.
    void keepCountersAboveOrderIds();
    // Takes the definition's name, layout and fields; the object keeps its row, ids, dates, categories, user
    // fields and record.
    void takeDefinition(const Entity& definition);
    void refreshDateCaches();
    // Reads the children of that name into the map in document order (a field whose order id is taken keeps
    // the first); false at the first that fails, with those before it in the map.
    static bool readFields(const zrplatform::XMLNode& parent, const wchar_t* childName, bool itemForm,
                           RecordFormat format, FieldMap& into, Field::ElementAfterReading after);

private:
    void bindColumns();
    void refreshFoldedDescription();

    ValueCache m_CreationCache;
    ValueCache m_ModificationCache;
    // Made ahead: a sort of many items by description then reads one short text per item, not its fields.
    std::optional<std::string> m_FoldedDescription;
    std::vector<Field> m_FieldList;
};

// The extension of a path with its dot; empty when it has none.
std::wstring getFileExtension(const std::wstring& path);

} // namespace dataengine
