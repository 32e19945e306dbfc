#pragma once
// Checks and splits the program's arguments against declared items: the program name, switches ("/name"),
// params ("-name", whose value is the next token) and plain values.
#include "common/ZRCmdLineArg.h"

#include <string>
#include <vector>

namespace zrcommon {

class ZRCommandLine {
public:
    // Declares the program name as the one mandatory item.
    ZRCommandLine();

    // Appends a copy; mandatory true marks the copy mandatory (false keeps the item's own flag).
    void addDefinition(const ZRCmdLineArg& item, bool mandatory);

    // The tokens are the program's argv, the program name first; a token is never split, so a path with
    // blanks stays one value. A token starting with '/' is a switch only when it names a declared switch:
    // otherwise it is a value, as every absolute path starts with '/'. On false, `error` holds the reason.
    bool parse(const std::vector<std::wstring>& tokens);

    // The first parsed item with that exact name and kind, or the shared empty item.
    // Values have an empty name: (L"", KIND_VALUE) gives the first value.
    const ZRCmdLineArg& getArg(const std::wstring& name, int kind) const;
    int countArgs(int kind) const;
    std::vector<std::wstring> getValues() const;

    // Removes one leading '/' or '-'.
    static void stripSwitchPrefix(std::wstring& text);

    std::wstring error; // the last failure; empty after a successful parse

private:
    bool declaresSwitch(const std::wstring& name) const;
    bool validate();
    const ZRCmdLineArg* findDefinition(const ZRCmdLineArg& item) const;
    const ZRCmdLineArg* findArgument(const ZRCmdLineArg& definition) const;

    std::vector<ZRCmdLineArg> m_Definitions;
    std::vector<ZRCmdLineArg> m_Arguments;
};

} // namespace zrcommon
