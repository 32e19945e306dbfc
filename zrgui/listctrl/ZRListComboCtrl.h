#pragma once
// The drop-down editor of a combo cell: reports the chosen value, -1 when nothing is chosen.
#include <QComboBox>

namespace zrlistctrl {

class ZRCellCombo;
class ZRListCtrl;

class ZRListComboCtrl : public QComboBox {
    Q_OBJECT
public:
    ZRListComboCtrl(ZRListCtrl* list, ZRCellCombo* cell, QWidget* parent);

private:
    void commit(ZRListCtrl* list);

    ZRCellCombo* m_pCell;
};

} // namespace zrlistctrl
