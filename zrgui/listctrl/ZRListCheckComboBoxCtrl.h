#pragma once
// The drop-down editor of a check combo cell: reports the checked choices' texts.
#include "zrgui/listctrl/ZRCheckComboBox.h"

namespace zrlistctrl {

class ZRCellCheckComboBox;
class ZRListCtrl;

class ZRListCheckComboBoxCtrl : public ZRCheckComboBox {
    Q_OBJECT
public:
    ZRListCheckComboBoxCtrl(ZRListCtrl* list, ZRCellCheckComboBox* cell, QWidget* parent);

private:
    void commit(ZRListCtrl* list);

    ZRCellCheckComboBox* m_pCell;
};

} // namespace zrlistctrl
