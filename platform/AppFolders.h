#pragma once
// The folders the program uses on Linux: its own, and the user's XDG folders that replace the Windows ones.
#include <string>

namespace zrplatform {

class AppFolders {
public:
    // Full path of the running executable (from /proc/self/exe); empty when it cannot be read.
    static std::wstring executablePath();

    // $XDG_CONFIG_HOME, else ~/.config (the stand-in for APPDATA).
    static std::wstring configDirectory();
    // $XDG_DATA_HOME, else ~/.local/share.
    static std::wstring dataDirectory();
    // $XDG_STATE_HOME, else ~/.local/state.
    static std::wstring stateDirectory();
    // $XDG_CACHE_HOME, else ~/.cache.
    static std::wstring cacheDirectory();
    // $XDG_RUNTIME_DIR; empty when it is unset.
    static std::wstring runtimeDirectory();

    // Where the program keeps what belongs beside it (its "logs" folder): the program's folder when
    // that is writable, else <state folder>/<applicationName> for an installed program.
    static std::wstring programDataDirectory(const std::wstring& applicationName);

    // Creates the folder and its missing parents, each new one private to the user (0700).
    // True when the folder exists afterwards.
    static bool makePrivateDirectories(const std::wstring& path);
};

} // namespace zrplatform
