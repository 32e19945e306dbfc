#pragma once
// A free-text cell edited in a line edit over the cell.
#include "zrgui/listctrl/ZRCell.h"

namespace zrlistctrl {

class ZRCellEdit : public ZRCell {
public:
    ZRCellEdit() = default;

    void create(ZRListCtrl* list, const QRect& rect, int row, int column) override;
};

} // namespace zrlistctrl
