#pragma once
// Program paths, environment, locale and system probes. Probes answer with a value or a bool; none throws.
#include <string>

namespace zrcommon {

class ZRAppUtils {
public:
    // The running program's folder (no trailing '/', except for the root) and its file name.
    static std::wstring getAppDirectory();
    static std::wstring getAppFileName();

    // The system's text for the calling thread's last error (errno), without line feeds.
    static std::wstring getLastErrorText();

    // n characters from '0'-'9' and 'a'-'y' drawn from the C library's generator; empty for n <= 0.
    static std::wstring randomString(int n);

    // The user's application-data folder: the XDG configuration folder.
    static std::wstring getAppDataDirectory();
    // Empty when the variable is unset or empty.
    static std::wstring getEnvironmentVariable(const std::wstring& name);

    // A new random GUID in registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case.
    static std::wstring createGuidString();

    // First character of the user's locale's monetary decimal separator, else '.'.
    static wchar_t getDecimalSeparator();
    // 1 when the user's locale measures metrically, 2 for U.S. units.
    static int getMeasurementSystem();

    // The folder for temporary copies of decrypted content: private to the user and to this process;
    // empty when it cannot be made.
    static std::wstring getTempDirectory();

    // The kernel's major and minor version; -1 and -1 with false when they cannot be read.
    static bool getOSVersion(int& major, int& minor);
};

} // namespace zrcommon
