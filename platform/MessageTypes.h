#pragma once
// The value types of window messages. A window handle is an id handed out by the window registry; it is
// never dereferenced, so a handle whose window has gone is merely unknown, never dangling.
#include <cstdint>

namespace zrplatform {

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct WindowHandleTag;
using HWND = WindowHandleTag*;

} // namespace zrplatform
