#pragma once
// What sends the form window a field edit (the field property grid): the change it holds, read when the
// window is told of it (WM_APP_FIELD_PROPERTIES_CHANGED, wParam a FieldChangeSource*).
#include "dataengine/FieldChange.h"

namespace dataview {

class FieldChangeSource {
public:
    virtual ~FieldChangeSource() = default;
    virtual const dataengine::FieldChange& getPendingFieldChange() const = 0;
};

} // namespace dataview
