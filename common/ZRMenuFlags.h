#pragma once
// Menu item state flags with the values the program's menus store and compare. The menu helpers that walk menus themselves
// belong with the Qt menus of the GUI library.
#include <cstdint>

namespace zrcommon {

constexpr uint32_t MF_GRAYED = 0x0001;
constexpr uint32_t MF_DISABLED = 0x0002;

// Enabled clears both "grayed" and "disabled"; disabled sets both.
constexpr uint32_t menuItemFlags(uint32_t flags, bool enabled)
{
    return enabled ? flags & ~(MF_GRAYED | MF_DISABLED) : flags | MF_GRAYED | MF_DISABLED;
}

} // namespace zrcommon
