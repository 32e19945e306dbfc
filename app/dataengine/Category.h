#pragma once
// One category of the tree that items and forms are filed under (table t3). It owns one bit of the category
// masks (its value), names its parent by the parent's value, and counts the items of each form filed under it.
#include "common/ZRBitMask.h"
#include "common/ZRByteBuffer.h"
#include "dataengine/RecordFormat.h"
#include "platform/XMLNode.h"
#include "zrdb/ZRSQLXMLDataItem.h"

#include <list>
#include <map>
#include <string>

namespace dataengine {

class Category : public zrdb::ZRSQLXMLDataItem {
    ZR_DECLARE_DYNCREATE(Category)

public:
    using FormStatistics = std::map<int, int>; // form definition id -> items of that form

    Category();
    Category(const std::wstring& categoryName, zrcommon::ZRBitMask valueMask, zrcommon::ZRBitMask parentMask,
             int iconId);
    Category(const Category& other) = default;
    Category(Category&& other) = default;
    Category& operator=(const Category& other) = default;
    Category& operator=(Category&& other) = default;
    ~Category() override = default;

    // The empty category: no category, or the root where a parent is expected.
    static const Category& getEmpty();

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& query, bool store, bool count) override;

    void toUnicodeXML(zrplatform::XMLNode& element) const;
    // The older single-file format's element has no icon, may lack the order and the statistics, and
    // counts its statistics without a sign.
    bool fromUnicodeXML(const zrplatform::XMLNode& element, RecordFormat format = RecordFormat::database);

    const std::wstring& getName() const { return name; }
    const zrcommon::ZRBitMask& getValue() const { return value; }
    const zrcommon::ZRBitMask& getParent() const { return parent; }
    int getOrder() const { return order; }
    int getIconId() const { return icon_id; }
    bool isExpanded() const { return expanded; }
    FormStatistics getFormStatistics() const { return form_statistics; }
    void setName(const std::wstring& text) { name = text; }
    void setParent(const zrcommon::ZRBitMask& mask) { parent = mask; }
    void setOrder(int position) { order = position; }

    bool isValid() const { return !value.getMask().empty() && !name.empty(); }
    bool equals(const Category& other) const { return value == other.value; }
    bool operator<(const Category& other) const { return value < other.value; }

    // Forms with at least one item here.
    int getFormCount() const;
    // A count that falls to 0 or below is removed.
    void changeFormCount(int formId, bool increment);

    // Compares the stored counts with the expected category's (same value mask), appends the findings to
    // the report when one is given and, with fix, takes the expected counts over. Answers the differences.
    int verifyStatistics(const Category& expected, std::wstring* report, bool fix);

    bool expanded = true;
    int icon_id = 0;

protected:
    bool initialize() override;
    std::wstring getTableName() const override { return L"t3"; }

private:
    void bindColumns();

    // The encrypted record; a loaded row hands it over to the object initialized from it.
    mutable zrcommon::ZRByteBuffer chunk;
    zrcommon::ZRBitMask value;
    zrcommon::ZRBitMask parent;
    std::wstring name;
    FormStatistics form_statistics;
    int order = -1;
};

bool compareCategoryOrder(const Category& first, const Category& second);

} // namespace dataengine
