#pragma once
// A check box cell: "1" checked, "0" unchecked. Its box is always shown; a click on it toggles the value
// without telling the owner, who reads getValueInt when needed.
#include "zrgui/listctrl/ZRCell.h"

namespace zrlistctrl {

class ZRCellCheckBox : public ZRCell {
public:
    ZRCellCheckBox();

    // Returns "": the cell shows no text.
    QString setValue(int value) override;
    using ZRCell::setValue;
    int getValueInt() const override;

    // The box in a cell: a square of the cell's height, centred; empty when the cell is narrower than high.
    static QRect boxRect(const QRect& cell);
};

} // namespace zrlistctrl
