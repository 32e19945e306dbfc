#pragma once
#include <string>

namespace zrcommon {

// One declared or parsed command-line item.
class ZRCmdLineArg {
public:
    enum Kind { KIND_NONE = 0, KIND_VALUE = 1, KIND_PARAM = 2, KIND_SWITCH = 3, KIND_PROGRAM = 4 };

    ZRCmdLineArg() = default;
    ZRCmdLineArg(std::wstring argName, int argKind) : kind(argKind), name(std::move(argName)) {}
    explicit ZRCmdLineArg(int argKind) : kind(argKind) {}
    // A value item holding the text.
    explicit ZRCmdLineArg(std::wstring valueText) : kind(KIND_VALUE), value(std::move(valueText)) {}

    void setValue(const std::wstring& text) { value = text; }
    const std::wstring& getName() const { return name; }

    // Value: its text is set; param: name and value are set; switch and program name: the name is set.
    bool isSet() const;
    // Params and switches match the same kind with the same name (case-sensitive); values and program names
    // match any item of their kind; the empty item matches nothing.
    bool matches(const ZRCmdLineArg& other) const;

    int kind = KIND_NONE;
    std::wstring name;  // without its '/' or '-'; the first token for the program name; empty for values
    std::wstring value; // a param's value or a value item's text
    bool mandatory = false;
};

} // namespace zrcommon
