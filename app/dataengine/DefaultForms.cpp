/*
 * Turns a table of literal form layouts into Entity objects for a caller to store. The table is
 * built on first use and is only read after that. For each form, the fields are added in table
 * order, which fixes their order ids and tab orders, and then the category under "Personal" is
 * looked up for its mask. Nothing is written to the category tree, and the result depends on what
 * the tree holds at the time of the call.
 */
#include "dataengine/DefaultForms.h"

#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/FieldTypes.h"

namespace dataengine {

namespace {

struct Kind {
    int valueType;
    int representation;
};
// A caption is a field in its own right with its own order id; it shares TYPE_TEXT with the edit
// box and differs in representation.
constexpr Kind Label{TYPE_TEXT, REP_LABEL};
constexpr Kind EditBox{TYPE_TEXT, REP_EDITBOX};
constexpr Kind AlarmBox{TYPE_ALARM, REP_ALARM};

struct FieldRow {
    const wchar_t* name;
    Kind kind;
    // STYLE_ flags joined with |, or 0 for none. STYLE_DESCRIPTION puts a field into the item's
    // description: a Link's joins URL and Title.
    int style;
    // Left, top, right, bottom: {110, 47, 318, 67} is 208 wide and 20 high.
    RECT rect;
};

struct FormTable {
    const wchar_t* name;
    const wchar_t* category;  // the child of "Personal" the form is filed under
    // The order counts: order ids, tab order and the sequence inside a description follow from it.
    std::vector<FieldRow> fields;
};

const std::vector<FormTable>& formTables()
{
    // A local static is initialised once even if threads race for it, so the returned reference
    // stays good for later calls.
    static const std::vector<FormTable> tables{
        {L"Contact",
         L"Contacts",
         {{L"Name/Company:", Label, 0, {11, 51, 100, 64}},
          {L"Name/Company", EditBox, STYLE_DESCRIPTION | STYLE_REQUIRED, {110, 47, 318, 67}},
          {L"Phone:", Label, 0, {61, 89, 100, 102}},
          {L"Phone", EditBox, 0, {110, 85, 318, 105}},
          {L"Fax:", Label, 0, {74, 127, 99, 140}},
          {L"Fax", EditBox, 0, {110, 123, 318, 143}},
          {L"Email:", Label, 0, {67, 165, 100, 178}},
          {L"Email", EditBox, 0, {110, 161, 318, 181}},
          {L"Website:", Label, 0, {51, 203, 101, 216}},
          {L"Website", EditBox, 0, {110, 199, 318, 219}},
          {L"Address:", Label, 0, {51, 241, 99, 254}},
          {L"Address", EditBox, 0, {110, 237, 318, 257}},
          {L"Post code:", Label, 0, {41, 279, 99, 292}},
          {L"Post code", EditBox, 0, {110, 275, 318, 295}},
          {L"City:", Label, 0, {74, 317, 99, 330}},
          {L"City", EditBox, 0, {110, 313, 318, 333}},
          {L"Notes:", Label, 0, {63, 354, 99, 367}},
          {L"Notes", EditBox, STYLE_MULTILINE, {110, 354, 399, 505}},
          {L"Birth date:", Label, 0, {380, 51, 438, 64}},
          {L"Birth date", AlarmBox, 0, {380, 74, 580, 154}}}},
        {L"Account",
         L"Accounts",
         {{L"Service:", Label, 0, {42, 70, 86, 83}},
          {L"Service", EditBox, STYLE_DESCRIPTION, {96, 66, 392, 86}},
          {L"User:", Label, 0, {57, 111, 86, 124}},
          {L"User", EditBox, 0, {96, 107, 392, 127}},
          {L"Password:", Label, 0, {27, 152, 86, 165}},
          {L"Password", EditBox, 0, {96, 148, 392, 168}},
          {L"Notes:", Label, 0, {45, 191, 86, 204}},
          {L"Notes", EditBox, STYLE_MULTILINE, {96, 191, 392, 301}}}},
        {L"Alarm",
         L"Alarms",
         {{L"Alarm:", Label, 0, {72, 55, 111, 68}},
          {L"Alarm", AlarmBox, STYLE_DESCRIPTION, {121, 55, 333, 135}},
          {L"Message:", Label, 0, {57, 151, 111, 164}},
          {L"Message", EditBox, STYLE_MULTILINE, {121, 151, 444, 321}}}},
        {L"Note",
         L"Notes",
         {{L"Title:", Label, 0, {72, 68, 103, 81}},
          {L"Title", EditBox, STYLE_DESCRIPTION, {113, 66, 697, 86}},
          {L"Description:", Label, 0, {37, 110, 103, 123}},
          {L"Description", EditBox, STYLE_MULTILINE, {113, 110, 697, 525}}}},
        {L"Link",
         L"Links",
         {{L"URL:", Label, 0, {80, 72, 105, 85}},
          {L"URL", EditBox, STYLE_DESCRIPTION, {115, 68, 607, 88}},
          {L"Title:", Label, 0, {77, 116, 105, 129}},
          {L"Title", EditBox, STYLE_DESCRIPTION, {115, 112, 607, 132}},
          {L"Description:", Label, 0, {39, 156, 105, 169}},
          {L"Description", EditBox, STYLE_MULTILINE, {115, 156, 607, 376}}}},
    };
    return tables;
}

} // namespace

std::vector<Entity> DefaultForms::build(const Categories& categories)
{
    std::vector<Entity> forms;
    for (const FormTable& table : formTables()) {
        Entity form(table.name);
        for (const FieldRow& row : table.fields)
            form.addField(row.name, row.kind.valueType, row.kind.representation, row.style, row.rect, false);
        // The path runs from the parent down to the child.
        const Category category = categories.findByNamePath({L"Personal", table.category});
        // Both tests must pass before the mask is copied; otherwise default_cats_mask stays as the
        // constructor left it.
        if (!category.getValue().getMask().empty() && !category.getName().empty())
            form.default_cats_mask = category.getValue();
        forms.push_back(form);
    }
    return forms;
}

} // namespace dataengine
