#pragma once
// The one way zrgui's controls open a link (a web address or a "mailto:" address). The application
// decides how links open, by routing them to its checked opener; until it does, nothing opens.
#include <QString>

#include <functional>

namespace zrgui {

class ZRLinkOpener {
public:
    // Opens the link; true when it was opened.
    using Handler = std::function<bool(const QString& link)>;

    // An empty handler opens nothing again.
    static void setHandler(Handler handler);
    static bool open(const QString& link);
};

} // namespace zrgui
