/*
 * Gives each command a fixed number that the command handlers switch on, together with the numbers
 * of the two view modes. Handlers treat the recent files as one inclusive range, so a new id must
 * stay outside it.
 */
#pragma once
// The command ids of the main window's menu, toolbar and accelerators.
#include "platform/MessageTypes.h"

namespace shellcmd {

using zrplatform::UINT;

constexpr UINT ID_ACTIVATE_ALL_CATEGORIES = 138;
constexpr UINT ID_DEACTIVATE_ALL_CATEGORIES = 139;
constexpr UINT ID_NEXT_ITEM = 151;
constexpr UINT ID_NEW_ITEM = 32771;
constexpr UINT ID_DESIGN_VIEW = 32777;
constexpr UINT ID_PREVIEW_VIEW = 32778;
constexpr UINT ID_DELETE_ITEMS = 32780;
constexpr UINT ID_SETTINGS = 33901;
constexpr UINT ID_DATABASE_PROPERTIES = 33904;
constexpr UINT ID_SAVE = 33906;
constexpr UINT ID_EDIT_ITEM = 33908;
// Lies just below the range that follows, so a test for a recent file does not match it.
constexpr UINT ID_RECENT_EMPTY = 33934;
constexpr UINT ID_RECENT_FIRST = 33935;
// First and last are both included, which leaves room for 34035 - 33935 + 1 = 101 entries. The
// next number is already taken by ID_FILTER_CATEGORIES, so the range cannot grow upwards.
constexpr UINT ID_RECENT_LAST = 34035;
constexpr UINT ID_FILTER_CATEGORIES = 34036;
constexpr UINT ID_ASSIGN_CATEGORIES = 34037;
constexpr UINT ID_RESET = 34039;
constexpr UINT ID_VISIT = 34051;
constexpr UINT ID_PREVIOUS_ITEM = 34058;
constexpr UINT ID_PRINT_PREVIEW = 34059;
constexpr UINT ID_PRINTER_SETTINGS = 34060;
constexpr UINT ID_EXPORT_CSV = 34062;
constexpr UINT ID_EXPORT_FILES = 34074;
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP = 57670;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// The mode a mode view answers to WM_APP_GET_MODE.
constexpr int MODE_PREVIEW = 120;
constexpr int MODE_DESIGN = 121;

} // namespace shellcmd
