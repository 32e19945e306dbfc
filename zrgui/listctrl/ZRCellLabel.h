#pragma once
// A read-only cell: it shows its text and opens no editor.
#include "zrgui/listctrl/ZRCell.h"

namespace zrlistctrl {

class ZRCellLabel : public ZRCell {
public:
    ZRCellLabel() = default;
};

} // namespace zrlistctrl
