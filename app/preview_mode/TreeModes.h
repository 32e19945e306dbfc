#pragma once
// The modes of the preview mode's category tree; the first two are the command ids of their toolbar buttons.
namespace preview_mode {

constexpr int TREE_MODE_FILTER = 34036; // the check marks choose the categories whose items are listed
constexpr int TREE_MODE_ASSIGN = 34037; // the check marks show and change the selected items' categories
constexpr int TREE_MODE_ITEM = 2000;    // the check marks show and change the open item's categories

} // namespace preview_mode
