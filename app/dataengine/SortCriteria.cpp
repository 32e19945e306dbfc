/*
 * Turns an item into a comparable key for the sorted column and compares such keys in the chosen
 * direction. The column layout decides whether the key comes from a field, the description, the
 * item's name or one of its two dates.
 */
#include "dataengine/SortCriteria.h"

#include "common/SystemTimes.h"
#include "dataengine/Entity.h"

namespace dataengine {

namespace {

enum class DateColumn { Creation, Modification };

// Sets only the type and the text: keyOf has already reset the number and the ticks.
void textKey(const std::wstring& text, SortCriteria::Key& key)
{
    key.type = TYPE_TEXT;
    key.foldText(text);
}

void dateKey(const Entity& item, DateColumn column, SortCriteria::Key& key)
{
    key.type = TYPE_DATETIME;
    key.foldedText.clear();
    key.ticks = zrcommon::getSystemTimeTicks(column == DateColumn::Creation ? item.getCreationDate()
                                                                             : item.getModificationDate());
}

} // namespace

SortCriteria::Key SortCriteria::keyOf(const Entity& item) const
{
    Key key;
    keyOf(item, key);
    return key;
}

void SortCriteria::keyOf(const Entity& item, Key& key) const
{
    if (sortsByField()) {
        item.getFieldByTabOrder(fieldKey)->sortKey(key);
        return;
    }
    // A reused key still holds the previous item's values, which must not remain beside the new
    // text or date.
    key.number.reset();
    key.ticks.reset();
    if (sortsByDescription()) {
        if (const std::string* folded = item.getFoldedDescription()) {
            key.type = TYPE_TEXT;
            key.foldedText.assign(*folded);
            return;
        }
        // One buffer per thread for the description: a sort builds one for every item.
        thread_local std::wstring description;
        item.getDescription(description);
        textKey(description, key);
        return;
    }
    if (sortsByType()) {
        textKey(item.name, key);
        return;
    }
    // The dates are the last two of a form's columns, the third and fourth of the fixed ones.
    const int creation = fieldColumns ? columnCount - 2 : 2;
    // With three fields and two dates columnCount is 5, so creation is column 3 and modification
    // column 4. A column that is neither gets a default key.
    const int modification = fieldColumns ? columnCount - 1 : 3;
    if (column == modification)
        dateKey(item, DateColumn::Modification, key);
    else if (column == creation)
        dateKey(item, DateColumn::Creation, key);
    else
        key = Key();
}

bool SortCriteria::less(const Key& a, const Key& b) const
{
    const bool c = a.lessThan(b);
    return ascending ? c : !c;
}

// Both keys are built anew on each call, so a long sort should build its keys once and use the
// overload for keys.
bool SortCriteria::less(const Entity* a, const Entity* b) const
{
    if (!a || !b)
        return false;
    return less(keyOf(*a), keyOf(*b));
}

} // namespace dataengine
