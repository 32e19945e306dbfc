#pragma once
// Window style bits with their Win32 values: the engine tells the views which kind of control a field gets,
// and the views map these bits to their widgets.
#include <cstdint>

namespace zrplatform {

using DWORD = uint32_t;

constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;

} // namespace zrplatform
