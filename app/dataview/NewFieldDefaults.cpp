/*
 * Looks up a field representation in a fixed table and turns the matching row into the starting
 * values of a new field, with the number put into the row's name pattern.
 */
#include "dataview/NewFieldDefaults.h"

#include "dataengine/FieldTypes.h"
#include "platform/Format.h"

namespace dataview {

NewFieldDefaults NewFieldDefaults::forRepresentation(int representation, int number)
{
    using namespace dataengine;
    struct Row {
        int rep;
        const wchar_t* format;
        int type;
        int style;
        int width;
        int height;
    };
    static const Row rows[] = {
        {REP_LABEL, L"Label %d", TYPE_TEXT, 0, 0, 0},
        {REP_EDITBOX, L"Editbox %d", TYPE_TEXT, STYLE_DESCRIPTION, 200, 20},
        {REP_IMAGE, L"Image %d", TYPE_IMAGE, STYLE_DESCRIPTION, 150, 150},
        {REP_ALARM, L"Alarm %d", TYPE_ALARM, 0, 200, 80},
        {REP_FILE, L"File %d", TYPE_FILE, 0, 128, 101},
        {REP_COMBOBOX, L"Combo %d", TYPE_TEXT, STYLE_DESCRIPTION, 200, 20},
        {REP_DATETIME, L"Date/time %d", TYPE_DATETIME, STYLE_DESCRIPTION, 150, 20},
    };
    // For REP_EDITBOX and 3 the result is "Editbox 3", a text field of 200 by 20. A representation
    // without a row gets an empty name and zeros.
    for (const Row& row : rows)
        if (row.rep == representation)
            return NewFieldDefaults{zrplatform::formatString(row.format, number), row.type, row.style, row.width,
                                    row.height};
    return NewFieldDefaults{};
}

} // namespace dataview
