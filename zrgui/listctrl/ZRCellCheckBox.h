#pragma once
// A check box cell: "1" checked, "0" unchecked. Its box is a window of its own for the whole life of the
// cell; a click on it toggles the value without telling the owner, who reads getValueInt when needed.
#include "zrgui/listctrl/ZRCell.h"

namespace zrlistctrl {

class ZRListCheckBox;

class ZRCellCheckBox : public ZRCell {
public:
    ZRCellCheckBox();

    void create(ZRListCtrl* list, const QRect& rect, int row, int column) override;
    void forceDestroy() override;
    void onColumnResized(const QRect& rect) override;

    // Returns "": the cell shows no text.
    QString setValue(int value) override;
    using ZRCell::setValue;
    int getValueInt() const override;

    // The box in a cell: a square of the cell's height, centred; empty when the cell is narrower than high.
    static QRect boxRect(const QRect& cell);

private:
    ZRListCheckBox* editor() const;
};

} // namespace zrlistctrl
