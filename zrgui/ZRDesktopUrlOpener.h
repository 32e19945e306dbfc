#pragma once
// Opens through the desktop's handlers (QDesktopServices), never through a command line built as text.
// Only web addresses (http, https), "mailto:" and existing local files are opened; anything else counts as
// having no associated application.
#include "zrgui/ZRUrlOpener.h"

namespace zrgui {

class ZRDesktopUrlOpener : public ZRUrlOpener {
public:
    int open(const QString& target) override;
};

} // namespace zrgui
