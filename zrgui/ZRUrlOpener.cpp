/*
 * Keeps one program-wide pointer to the installed opener; current() falls back to a function-local
 * desktop opener, built on its first call, while that pointer is null.
 */
#include "zrgui/ZRUrlOpener.h"

#include "zrgui/ZRDesktopUrlOpener.h"

namespace zrgui {

namespace {
ZRUrlOpener* installedOpener = nullptr;
}

ZRUrlOpener::~ZRUrlOpener() = default;

ZRUrlOpener& ZRUrlOpener::current()
{
    static ZRDesktopUrlOpener desktopOpener;
    return installedOpener != nullptr ? *installedOpener : desktopOpener;
}

void ZRUrlOpener::install(ZRUrlOpener* opener)
{
    installedOpener = opener;
}

} // namespace zrgui
