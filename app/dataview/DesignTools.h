#pragma once
// The form designer's tools, by command id, and the representation each insert tool places.
#include "dataengine/FieldTypes.h"

namespace dataview {

enum DesignToolEnum {
    POINTER_TOOL_ID = 32784,
    LABEL_TOOL_ID = 32786,
    EDITBOX_TOOL_ID = 32787,
    TAB_ORDER_TOOL_ID = 32801,
    ALARM_TOOL_ID = 32804,
    FILE_TOOL_ID = 33905,
    COMBOBOX_TOOL_ID = 34052,
    DATETIME_TOOL_ID = 34055,
    PICTURE_TOOL_ID = 34073
};

// The representation an insert tool places; 0 for the pointer, the tab-order tool and unknown ids.
inline int representationOfTool(int tool)
{
    switch (tool) {
    case LABEL_TOOL_ID:
        return dataengine::REP_LABEL;
    case EDITBOX_TOOL_ID:
        return dataengine::REP_EDITBOX;
    case ALARM_TOOL_ID:
        return dataengine::REP_ALARM;
    case FILE_TOOL_ID:
        return dataengine::REP_FILE;
    case COMBOBOX_TOOL_ID:
        return dataengine::REP_COMBOBOX;
    case DATETIME_TOOL_ID:
        return dataengine::REP_DATETIME;
    case PICTURE_TOOL_ID:
        return dataengine::REP_IMAGE;
    default:
        return 0;
    }
}

} // namespace dataview
