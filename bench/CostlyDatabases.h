#pragma once
// Databases that a damaged or hostile file may be: a form of very many fields, a very deep chain of
// categories, very many categories side by side, very many forms, one item whose one value is very large, a
// category and a form of very long names, a field of a very long label, a label field and a file of a very long
// text, a combo box of very many entries or of a very long one, very many items whose alarms are all due, a note
// filed under every level of a very deep chain, a category of very many children that hold an item each, items
// shown in a very long date mask, and a very long search text stored with the criteria. Each is written the way the program saves.
#include <cstdio>
#include <functional>
#include <string>

#include "common/ZRBitMask.h"
#include "dataengine/Alarm.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/SearchData.h"
#include "dataengine/UserEntity.h"
#include "dataengine/ValueCollection.h"
#include "platform/Format.h"

namespace benchdata {

using namespace dataengine;
using zrplatform::RECT;

inline void saveDatabase(Data& writer, const std::wstring& path)
{
    if (writer.runUpdate(true, path) != 0)
        std::fprintf(stderr, "writing the database failed\n");
}

// A form of `count` edit boxes, set into the form as a reader would (addField looks for the highest tab
// order each time, which the designer can afford and a writer of this size cannot).
inline Entity makeWideForm(int count)
{
    Entity form(L"Wide form");
    form.defid = 1;
    for (int i = 0; i < count; ++i) {
        const int top = 10 + (i % 1000) * 30;
        Field field(i, zrplatform::formatString(L"Field %d", i), 1, 2, 0, RECT{100, top, 400, top + 20});
        field.setTabOrder(i);
        form.fields.emplace(i, std::move(field));
    }
    form.maxorderid = count;
    return form;
}

inline void writeWideFormDatabase(const std::wstring& path, int fields)
{
    Data writer(true);
    Entity form = makeWideForm(fields);
    writer.getSerializator().getEntityDefs().set(&form);
    saveDatabase(writer, path);
}

// The mask of the n-th category ever made: bit n.
inline zrcommon::ZRBitMask nthMask(int n)
{
    return zrcommon::ZRBitMask(L"1" + std::wstring(static_cast<size_t>(n), L'0'));
}

// The form of one title that the category databases file their notes with.
inline Entity noteForm()
{
    Entity form(L"Note");
    form.defid = 1;
    form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{10, 10, 300, 30}, false);
    return form;
}

// An item of `form` with that id and `value` in its first field, filed under `categories`.
inline UserEntity makeItem(const Entity& form, int id, const std::wstring& value,
                           const zrcommon::ZRBitMask& categories = zrcommon::ZRBitMask())
{
    UserEntity item;
    item.defid = form.defid;
    item.updateFromDefinition(form, false);
    item.id = id;
    item.fields.begin()->second.value = value;
    item.cats_mask = categories;
    return item;
}

// `count` categories, the n-th named `name` with n, of bit n, under the category `parentOf(n)` and at the place
// `orderOf(n)` among its siblings; with `noteUnderEvery`, one note filed under every category, and the stored
// search criteria checking them all, so that the program's list shows it.
inline void writeCategoriesDatabase(const std::wstring& path, int count, const wchar_t* name,
                                    const std::function<zrcommon::ZRBitMask(int)>& parentOf,
                                    const std::function<int(int)>& orderOf, bool noteUnderEvery = false)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Entity form = noteForm();
    if (noteUnderEvery)
        sets.getEntityDefs().set(&form);
    for (int n = 0; n < count; ++n) {
        Category category(zrplatform::formatString(name, n), nthMask(n), parentOf(n), 0);
        category.setOrder(orderOf(n));
        if (noteUnderEvery)
            category.changeFormCount(form.defid, true);
        sets.getCategories().set(&category);
    }
    if (noteUnderEvery) {
        const zrcommon::ZRBitMask every = nthMask(count).inverted(count + 1);
        const UserEntity note = makeItem(form, 2, L"Filed under every category", every);
        sets.getUserDataSet().set(&note);
        SearchData everyCategory;
        everyCategory.cats_mask = every;
        sets.setSearchData(everyCategory);
    }
    Properties properties = *sets.getProperties();
    properties.max_mask = nthMask(count);
    sets.setProperties(properties);
    saveDatabase(writer, path);
}

// A category named "Everything" with `count` children, each child holding one note filed under it, its count kept
// as the program's stores keep it.
inline void writeFiledChildrenDatabase(const std::wstring& path, int count)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Entity form = noteForm();
    sets.getEntityDefs().set(&form);
    Category parent(L"Everything", nthMask(0), zrcommon::ZRBitMask(), 0);
    parent.setOrder(1);
    sets.getCategories().set(&parent);
    for (int n = 1; n <= count; ++n) {
        Category child(zrplatform::formatString(L"Category %d", n), nthMask(n), nthMask(0), 0);
        child.setOrder(n);
        child.changeFormCount(form.defid, true);
        sets.getCategories().set(&child);
        const UserEntity note = makeItem(form, 1 + n, zrplatform::formatString(L"Note %d", n), nthMask(n));
        sets.getUserDataSet().set(&note);
    }
    Properties properties = *sets.getProperties();
    properties.max_mask = nthMask(count + 1);
    sets.setProperties(properties);
    saveDatabase(writer, path);
}

// Categories each the only child of the one before, `depth` levels from the root down, every one expanded; with
// `noteUnderEvery`, one note filed under every level.
inline void writeDeepChainDatabase(const std::wstring& path, int depth, bool noteUnderEvery = false)
{
    writeCategoriesDatabase(
        path, depth, L"Level %d", [](int level) { return level ? nthMask(level - 1) : zrcommon::ZRBitMask(); },
        [](int) { return 1; }, noteUnderEvery);
}

// `count` root categories side by side, as a tree pasted flat would be.
inline void writeFlatCategoriesDatabase(const std::wstring& path, int count)
{
    writeCategoriesDatabase(
        path, count, L"Category %d", [](int) { return zrcommon::ZRBitMask(); }, [](int n) { return n + 1; });
}

// `count` forms of one edit box each, and no item.
inline void writeManyFormsDatabase(const std::wstring& path, int count)
{
    Data writer(true);
    for (int n = 0; n < count; ++n) {
        Entity form(zrplatform::formatString(L"Form %d", n));
        form.defid = n + 1;
        form.addField(L"Text", 1, 2, 1, RECT{10, 10, 400, 30}, false);
        writer.getSerializator().getEntityDefs().set(&form);
    }
    saveDatabase(writer, path);
}

// Plain words in lines, as a long note pasted into a field would be.
inline std::wstring largeText(size_t characters)
{
    const std::wstring line = L"The quick brown fox jumps over the lazy dog, again and again and again.\r\n";
    std::wstring text;
    text.reserve(characters);
    while (text.size() + line.size() <= characters)
        text += line;
    text.append(characters - text.size(), L'x');
    return text;
}

// makeItem's item, stored in the sets.
inline void storeItem(DBSerializator& sets, const Entity& form, int id, const std::wstring& value,
                      const zrcommon::ZRBitMask& categories = zrcommon::ZRBitMask())
{
    const UserEntity item = makeItem(form, id, value, categories);
    sets.getUserDataSet().set(&item);
}

// Which text of the properties holds the large value too.
enum class AlsoInProperties { nothing, searchText, databaseGuid };

// A form of one multi-line text field and one item whose value in it is `text`; the properties' text named by `also`
// holds `text` too.
inline void writeLargeValueDatabase(const std::wstring& path, const std::wstring& text,
                                    AlsoInProperties also = AlsoInProperties::nothing)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    if (also != AlsoInProperties::nothing) {
        Properties properties = *sets.getProperties();
        (also == AlsoInProperties::searchText ? properties.search_data.value : properties.database_guid) = text;
        sets.setProperties(properties);
    }
    Entity form(L"Note");
    form.defid = 1;
    form.addField(L"Text", 1, 2, 1 | 8, RECT{10, 10, 400, 300}, false);
    sets.getEntityDefs().set(&form);
    storeItem(sets, form, 2, text);
    saveDatabase(writer, path);
}

// Files the category "Work" of the first mask, with one form filed under it, and answers the properties with the
// search criteria holding it, for the caller to change further and store.
inline Properties addSearchedWork(DBSerializator& sets)
{
    Category category(L"Work", nthMask(0), zrcommon::ZRBitMask(), 0);
    category.setOrder(1);
    category.changeFormCount(1, true);
    sets.getCategories().set(&category);
    Properties properties = *sets.getProperties();
    properties.max_mask = nthMask(1);
    properties.search_data.cats_mask = nthMask(0);
    return properties;
}

// A form of one field labelled `label`, and one item of it, filed under the one category, which the search holds:
// the list shows the form's fields as its columns.
inline void writeLongLabelDatabase(const std::wstring& path, const std::wstring& label)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Properties properties = addSearchedWork(sets);
    sets.setProperties(properties);
    Entity form(L"Labelled");
    form.defid = 1;
    form.addField(label, 1, 2, 1, RECT{10, 10, 400, 30}, false);
    sets.getEntityDefs().set(&form);
    storeItem(sets, form, 2, L"x", nthMask(0));
    saveDatabase(writer, path);
}

// A form of a text field and a label field whose text is `text`, and one item of it with a file attached under the
// name `text`: the label and the file's caption are shown when the item is opened.
inline void writeLongCaptionsDatabase(const std::wstring& path, const std::wstring& text)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Entity form(L"Captions");
    form.defid = 1;
    form.addField(L"Text", TYPE_TEXT, REP_EDITBOX, 1, RECT{10, 10, 400, 30}, false);
    form.addField(text, TYPE_TEXT, REP_LABEL, 1, RECT{10, 50, 400, 300}, false);
    sets.getEntityDefs().set(&form);
    UserEntity item;
    item.defid = form.defid;
    item.updateFromDefinition(form, false);
    item.id = 2;
    item.addField(text, TYPE_FILE, REP_FILE, 1, RECT{420, 10, 548, 111}, true);
    sets.getUserDataSet().set(&item);
    saveDatabase(writer, path);
}

// One category and one form both called `name`, and one item of that form.
inline void writeLongNamesDatabase(const std::wstring& path, const std::wstring& name)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Category category(name, nthMask(0), zrcommon::ZRBitMask(), 0);
    category.setOrder(1);
    sets.getCategories().set(&category);
    Properties properties = *sets.getProperties();
    properties.max_mask = nthMask(1);
    sets.setProperties(properties);
    Entity form(name);
    form.defid = 1;
    form.addField(L"Text", 1, 2, 1, RECT{10, 10, 400, 30}, false);
    sets.getEntityDefs().set(&form);
    storeItem(sets, form, 2, L"x");
    saveDatabase(writer, path);
}

// A form of one combo box, the description, of `values` entries, each `entry(v)`, and `items` items, the n-th
// choosing the entry of id (n * 7919) % values + 2 (ids are handed out from 2).
inline void writeComboDatabase(const std::wstring& path, int values, int items,
                               const std::function<std::wstring(int)>& entry)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Entity form(L"Chosen");
    form.defid = 1;
    form.addField(L"Choice", TYPE_TEXT, REP_COMBOBOX, STYLE_DESCRIPTION, RECT{10, 10, 400, 30}, false);
    ValueCollection& entries = form.fields.begin()->second.editValueCollection();
    for (int v = 0; v < values; ++v)
        entries.addValue(entry(v), TYPE_TEXT);
    sets.getEntityDefs().set(&form);
    for (int n = 0; n < items; ++n)
        storeItem(sets, form, n + 2, std::to_wstring(static_cast<long long>(n) * 7919 % values + 2));
    saveDatabase(writer, path);
}

// `count` notes, filed under the one category the search holds, in a database whose date mask is `dateMask`: the
// list shows every note's dates in it.
inline void writeLongDateMaskDatabase(const std::wstring& path, const std::wstring& dateMask, int count)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Properties properties = addSearchedWork(sets);
    properties.date_mask = dateMask;
    properties.use_system_datetime_format = false;
    sets.setProperties(properties);
    const Entity form = noteForm();
    sets.getEntityDefs().set(&form);
    SYSTEMTIME made{};
    made.wYear = 2026;
    made.wMonth = 12;
    made.wDay = 18;
    for (int n = 0; n < count; ++n) {
        UserEntity item = makeItem(form, n + 2, zrplatform::formatString(L"Note %d", n), nthMask(0));
        item.setCreationDate(made);
        item.setModificationDate(made);
        sets.getUserDataSet().set(&item);
    }
    saveDatabase(writer, path);
}

// A form of a title (of that style besides describing the item) and an alarm, and `count` items of it whose
// alarms are all due; their titles differ.
inline void writeDueAlarmsDatabase(const std::wstring& path, int count, int titleStyle = 0)
{
    Data writer(true);
    DBSerializator& sets = writer.getSerializator();
    Entity form(L"Reminder");
    form.defid = 1;
    form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION | titleStyle, RECT{10, 10, 300, 30}, false);
    const int alarmField = form.addField(L"Alarm", TYPE_ALARM, REP_ALARM, 0, RECT{10, 40, 300, 120}, false).orderid();
    sets.getEntityDefs().set(&form);
    SYSTEMTIME start{};
    start.wYear = 2020;
    start.wMonth = 1;
    start.wDay = 1;
    start.wHour = 8;
    const std::wstring due = Alarm(start, Alarm::PERIOD_ONCE, 0, true).toString();
    for (int i = 0; i < count; ++i) {
        UserEntity item;
        item.defid = form.defid;
        item.updateFromDefinition(form, false);
        item.id = 2 + i;
        item.fields.begin()->second.value = zrplatform::formatString(L"Reminder %07d", i);
        item.fields.at(alarmField).value = due;
        sets.getUserDataSet().set(&item);
    }
    saveDatabase(writer, path);
}

} // namespace benchdata
