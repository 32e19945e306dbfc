#pragma once
// What an insert tool gives a new field: its name (numbered by the form window's counter), value type,
// style and size. A label's size is that of its name's text, measured by the caller.
#include <string>

namespace dataview {

struct NewFieldDefaults {
    std::wstring name;
    int type = 0;
    int style = 0;
    int width = 0;
    int height = 0;

    // For a representation and the counter's value after it was increased; a zero size for a label and
    // for a representation no tool inserts.
    static NewFieldDefaults forRepresentation(int representation, int number);
};

} // namespace dataview
