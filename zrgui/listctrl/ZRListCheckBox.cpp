#include "zrgui/listctrl/ZRListCheckBox.h"

#include "zrgui/listctrl/ZRCellCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zrlistctrl {

ZRListCheckBox::ZRListCheckBox(ZRCellCheckBox* cell, QWidget* parent) : QCheckBox(parent), m_pCell(cell)
{
    setFocusPolicy(Qt::ClickFocus);
}

void ZRListCheckBox::nextCheckState()
{
    // A cell its owner disabled keeps its value: the box is the cell's editor, which a disabled cell refuses.
    if (m_pCell->isEnabled())
        m_pCell->setValue(isChecked() ? 0 : 1);
}

void ZRListCheckBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!m_pCell->isEnabled()) {
        option.state &= ~QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    QStylePainter(this).drawControl(QStyle::CE_CheckBox, option);
}

} // namespace zrlistctrl
