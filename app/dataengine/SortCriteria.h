#pragma once
// The order of the item list: the column the user sorted by, its direction and the layout of the list's
// columns. An item list shows either fixed columns (description, item type, creation date, modification
// date) or the fields of one form followed by the creation and the modification date.
#include <string>
#include <vector>

#include "dataengine/Field.h"

namespace dataengine {

class Entity;

struct SortCriteria {
    // What the order compares of one item, made once per item so a sort does not parse or fold it again:
    // the sort column's field, or the description or type name as a text, or a date as a date and time.
    using Key = Field::SortKey;

    Key keyOf(const Entity& item) const;
    // Fills a key that is reused item after item.
    void keyOf(const Entity& item, Key& key) const;
    // The comparator in the chosen direction; false when either item is missing.
    bool less(const Entity* a, const Entity* b) const;
    bool less(const Key& a, const Key& b) const;

    bool isSorted() const { return column != -1; }
    // What the sorted column shows: a field of every item (by its tab order), the description or the type.
    bool sortsByField() const { return fieldColumns && fieldKey != -1; }
    bool sortsByDescription() const { return !fieldColumns && column == 0; }
    bool sortsByType() const { return !fieldColumns && column == 1; }
    bool operator==(const SortCriteria& other) const = default;

    int column = -1;
    int ascending = 0;
    int fieldColumns = 0;
    int fieldKey = -1; // tab order of the field shown in the sort column; -1 for no field
    int columnCount = -1;
};

} // namespace dataengine
