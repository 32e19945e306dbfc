#pragma once
// The window of a check box cell. A click gives the cell the other value and shows it.
#include <QCheckBox>

namespace zrlistctrl {

class ZRCellCheckBox;

class ZRListCheckBox : public QCheckBox {
    Q_OBJECT
public:
    ZRListCheckBox(ZRCellCheckBox* cell, QWidget* parent);

protected:
    void nextCheckState() override;
    // A disabled cell's box looks disabled.
    void paintEvent(QPaintEvent* event) override;

private:
    ZRCellCheckBox* m_pCell;
};

} // namespace zrlistctrl
