#pragma once
// The user's autostart entry of a program: <XDG config folder>/autostart/<name>.desktop, which a desktop session
// runs at log-in (the stand-in for the "Run" value of the registry).
#include <string>

namespace zrplatform {

class AutostartEntry {
public:
    explicit AutostartEntry(std::wstring name);

    std::wstring filePath() const;
    bool exists() const;

    // Writes the entry so that it starts the program at that absolute path, without arguments.
    bool write(const std::wstring& programPath) const;
    // Removes this entry's file only; true when it is gone afterwards (also when there was none).
    bool remove() const;

    // The Exec= value that runs the program: the path as one quoted argument, escaped by the Desktop Entry
    // rules (inside the quotes \ " ` $ take a backslash; then the value's own escapes; % doubled).
    static std::wstring execValue(const std::wstring& programPath);
    // A localestring value: line breaks and backslashes escaped.
    static std::wstring escapeValue(const std::wstring& text);

private:
    std::wstring m_sName;
};

} // namespace zrplatform
