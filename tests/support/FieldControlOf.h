#pragma once
// The first field control of a kind in a form window, as a test looks for it; null when there is none.
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"

namespace fwktest {

template <class Control>
Control* fieldControlOf(const dataview::DataDialog& form)
{
    for (dataview::FieldCtrl* control : form.getFieldControls())
        if (auto* found = dynamic_cast<Control*>(control))
            return found;
    return nullptr;
}

} // namespace fwktest
