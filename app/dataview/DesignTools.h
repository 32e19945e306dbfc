#pragma once
// The form designer's tools, by command id, the representation each insert tool places and the cursor each
// shows over the form window.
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

// The cursor resource the form window shows while the tool is current; 0 (the window's default cursor) for
// the pointer, the file tool and unknown ids.
inline unsigned cursorOfTool(int tool)
{
    switch (tool) {
    case LABEL_TOOL_ID:
        return 167;
    case EDITBOX_TOOL_ID:
        return 168;
    case TAB_ORDER_TOOL_ID:
        return 169;
    case ALARM_TOOL_ID:
        return 170;
    case COMBOBOX_TOOL_ID:
        return 171;
    case DATETIME_TOOL_ID:
        return 172;
    case PICTURE_TOOL_ID:
        return 207;
    default:
        return 0;
    }
}

} // namespace dataview
