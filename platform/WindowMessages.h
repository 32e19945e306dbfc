/*
 * Gives compile-time numbers to the messages that sendMessage and postMessage carry unchanged to a
 * window's handler. The constants are plain UINT values, so the compiler cannot check that sender
 * and handler agree on wParam and lParam. A handler's result comes back only through sendMessage,
 * as postMessage tells no more than whether the message was queued.
 */
#pragma once
// The program's private window messages. Their numbers are fixed: each message keeps its wParam/lParam
// meaning wherever it is handled.
#include "platform/MessageTypes.h"

namespace zrplatform {

// A command posted or sent to a window (wParam: its id), as if chosen from its menu.
constexpr UINT WM_COMMAND = 0x0111;

// Win32 leaves 0x8000 to 0xBFFF to applications, so an offset must stay at or below 0x3FFF.
// WM_COMMAND, at 0x0111, lies below this range and cannot equal a sum built on it.
constexpr UINT WM_APP = 0x8000;

// The lowest private number: 0x8000 + 1001 = 0x83E9.
constexpr UINT WM_APP_RELAYOUT                 = WM_APP + 1001;
constexpr UINT WM_APP_RUN_SEARCH               = WM_APP + 1002;
constexpr UINT WM_APP_RELOAD_FORMS             = WM_APP + 1005;
constexpr UINT WM_APP_SET_DESIGN_TOOL          = WM_APP + 1006;
constexpr UINT WM_APP_VIEW_ACTIVATED           = WM_APP + 1007;
constexpr UINT WM_APP_SHOW_FIELD_PANE          = WM_APP + 1008;
constexpr UINT WM_APP_SHOW_FORM_PANE           = WM_APP + 1009;
constexpr UINT WM_APP_FIELD_SELECTION_CHANGED  = WM_APP + 1010;
constexpr UINT WM_APP_FIELD_PROPERTIES_CHANGED = WM_APP + 1011;
constexpr UINT WM_APP_FORM_SELECTION_CHANGED   = WM_APP + 1012;
// Offsets rise down the list but skip values, here 1013, so a message's number cannot be worked
// out from its position.
constexpr UINT WM_APP_TRAY_NOTIFY              = WM_APP + 1014;
constexpr UINT WM_APP_ITEM_CHANGED             = WM_APP + 1015;
constexpr UINT WM_APP_ITEMS_CHANGED            = WM_APP + 1016;
constexpr UINT WM_APP_PROPERTIES_CHANGED       = WM_APP + 1017;
constexpr UINT WM_APP_FORM_CHANGED             = WM_APP + 1018;
constexpr UINT WM_APP_EDIT_ITEM                = WM_APP + 1019;
constexpr UINT WM_APP_GET_MODE                 = WM_APP + 1020;
constexpr UINT WM_APP_DATA_MODIFIED            = WM_APP + 1021;
constexpr UINT WM_APP_LOAD_SAVE_PROGRESS       = WM_APP + 1022;
constexpr UINT WM_APP_INIT_FOCUS               = WM_APP + 1030;
constexpr UINT WM_APP_STARTUP                  = WM_APP + 1031;
constexpr UINT WM_APP_QUERY_CLOSE_VIEW         = WM_APP + 1033;
constexpr UINT WM_APP_SAVE_VIEW                = WM_APP + 1034;
constexpr UINT WM_APP_FILTER_PROGRESS          = WM_APP + 1040;
constexpr UINT WM_APP_FRAME_ACTIVATED          = WM_APP + 1041;
constexpr UINT WM_APP_CATEGORY_CHECKED         = WM_APP + 1042;
constexpr UINT WM_APP_GET_TREE_MODE            = WM_APP + 1043;
constexpr UINT WM_APP_IS_FORM_SHOWN            = WM_APP + 1044;
constexpr UINT WM_APP_GET_SHOWN_ITEM           = WM_APP + 1045;
constexpr UINT WM_APP_LIST_SELECTION_CHANGED   = WM_APP + 1055;
constexpr UINT WM_APP_SEARCH_CHANGED           = WM_APP + 1056;
constexpr UINT WM_APP_SETTINGS_CHANGED         = WM_APP + 1057;
constexpr UINT WM_APP_DATETIME_CHANGED         = WM_APP + 1058;
constexpr UINT WM_APP_CATEGORY_CHANGED         = WM_APP + 1059;
constexpr UINT WM_APP_JOB_PROGRESS             = WM_APP + 1060;
constexpr UINT WM_APP_MAIN_WINDOW_SHOWN        = WM_APP + 1062;
constexpr UINT WM_APP_PREVIEW_CLOSED           = WM_APP + 1063;
constexpr UINT WM_APP_PICTURE_LOADED           = WM_APP + 1064;
constexpr UINT WM_APP_FILE_LOADED              = WM_APP + 1065;
constexpr UINT WM_APP_DELETE_FILES             = WM_APP + 1066;
constexpr UINT WM_APP_SAVE_FILES               = WM_APP + 1067;
constexpr UINT WM_APP_COLLECT_FILE_IDS         = WM_APP + 1068;
// The highest number, 0x8000 + 1069 = 0x842D. A new message needs an offset not used above: two
// constants of equal value compile, and clash visibly only as case labels of one switch.
constexpr UINT WM_APP_LOAD_FILE_FIELDS         = WM_APP + 1069;

} // namespace zrplatform
