#pragma once
// What opens a link, a "mailto:" address or a file for the user. Results follow the shell's convention
// that the hyperlink's error texts are keyed on: above 32 is success, 32 or less an error code.
#include <QString>

namespace zrgui {

class ZRUrlOpener {
public:
    static constexpr int OPEN_SUCCEEDED = 33;
    static constexpr int ERROR_FILE_NOT_FOUND = 2;
    static constexpr int ERROR_NO_ASSOCIATION = 31;

    virtual ~ZRUrlOpener();
    virtual int open(const QString& target) = 0;

    // The opener in use: the desktop's unless another was installed. Installing null puts the desktop's
    // back; the caller keeps ownership of what it installs.
    static ZRUrlOpener& current();
    static void install(ZRUrlOpener* opener);
};

} // namespace zrgui
