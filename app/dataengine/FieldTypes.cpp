#include "dataengine/FieldTypes.h"

namespace dataengine {

namespace {

std::map<int, std::wstring> s_representationNames;
std::map<int, std::wstring> s_valueTypeNames;
std::map<int, std::wstring> s_alignmentNames;
std::vector<int> s_searchValueTypes;

} // namespace

void initFieldTypeNames()
{
    for (int type : {TYPE_ALL, TYPE_TEXT, TYPE_INTEGER, TYPE_FLOAT, TYPE_DATE, TYPE_DATETIME})
        s_searchValueTypes.push_back(type);

    s_representationNames.insert({
        {REP_LABEL, L"Label"},
        {REP_EDITBOX, L"EditBox"},
        {REP_IMAGE, L"Image"},
        {REP_ALARM, L"Alarm"},
        {REP_FILE, L"File"},
        {REP_COMBOBOX, L"ComboBox"},
        {REP_DATETIME, L"Date/time"},
    });
    s_valueTypeNames.insert({
        {TYPE_ALL, L"all"},
        {TYPE_TEXT, L"text"},
        {TYPE_INTEGER, L"integer"},
        {TYPE_FLOAT, L"float"},
        {TYPE_DATE, L"date"},
        {TYPE_DATETIME, L"date/time"},
        {TYPE_IMAGE, L"image"},
        {TYPE_ALARM, L"alarm"},
        {TYPE_FILE, L"file"},
    });
    s_alignmentNames.insert({
        {ALIGN_LEFT, L"Left"},
        {ALIGN_RIGHT, L"Right"},
        {ALIGN_CENTER, L"Center"},
    });
}

std::map<int, std::wstring> getValueTypeNames() { return s_valueTypeNames; }

std::vector<int> getSearchValueTypes() { return s_searchValueTypes; }

const std::map<int, std::wstring>& getRepresentationNames() { return s_representationNames; }

const std::map<int, std::wstring>& getAlignmentNames() { return s_alignmentNames; }

std::wstring getRepresentationName(int representation)
{
    auto it = s_representationNames.find(representation);
    return it == s_representationNames.end() ? std::wstring() : it->second;
}

int getAllowedValueTypes(const int& representation)
{
    constexpr int editable = TYPE_TEXT | TYPE_INTEGER | TYPE_FLOAT | TYPE_DATE | TYPE_DATETIME;
    switch (representation) {
    case REP_LABEL: return TYPE_TEXT;
    case REP_EDITBOX:
    case REP_COMBOBOX: return editable;
    case REP_IMAGE: return TYPE_IMAGE;
    case REP_ALARM: return TYPE_ALARM;
    case REP_FILE: return TYPE_FILE;
    case REP_DATETIME: return TYPE_DATE | TYPE_DATETIME;
    default: return 0;
    }
}

zrplatform::DWORD getWindowStyle(int representation)
{
    using namespace zrplatform;
    switch (representation) {
    case REP_LABEL:
    case REP_FILE: return WS_CHILD | WS_VISIBLE;
    case REP_EDITBOX: return WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_TABSTOP;
    default: return WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    }
}

} // namespace dataengine
