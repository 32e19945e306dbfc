#pragma once
// The codes of a field: its representation (the control), its value type, its style flags and its alignment,
// with the names the designer, the search panel and messages show for them.
#include <map>
#include <string>
#include <vector>

#include "platform/WindowStyles.h"

namespace dataengine {

enum RepresentationEnum : int {
    REP_LABEL = 1,
    REP_EDITBOX = 2,
    REP_IMAGE = 32,
    REP_ALARM = 64,
    REP_FILE = 128,
    REP_COMBOBOX = 256,
    REP_DATETIME = 512,
};

enum ValueTypeEnum : int {
    TYPE_ALL = 0, // search setting only: any type
    TYPE_TEXT = 1,
    TYPE_INTEGER = 2,
    TYPE_FLOAT = 4,
    TYPE_DATE = 16,
    TYPE_DATETIME = 32,
    TYPE_IMAGE = 64,
    TYPE_ALARM = 256,
    TYPE_FILE = 512,
};

enum FieldStyleEnum : int {
    STYLE_DESCRIPTION = 1,
    STYLE_REQUIRED = 2,
    STYLE_UNIQUE = 4,
    STYLE_MULTILINE = 8,
    STYLE_INITIALIZE = 16,
};

enum AlignEnum : int {
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_CENTER = 2,
};

// Fills the process-wide name tables; the application calls it once at start-up, before any window exists.
// Names already present stay; the search list grows on every call.
void initFieldTypeNames();

std::map<int, std::wstring> getValueTypeNames();
std::vector<int> getSearchValueTypes();
const std::map<int, std::wstring>& getRepresentationNames();
const std::map<int, std::wstring>& getAlignmentNames();

// Name of a representation code; empty when the code has none (or before initFieldTypeNames).
std::wstring getRepresentationName(int representation);

// Mask of the value types a representation admits (0 for an unknown representation).
int getAllowedValueTypes(const int& representation);

// Window style of the control that shows a field of the representation.
zrplatform::DWORD getWindowStyle(int representation);

} // namespace dataengine
