#include "dataview/ComboBoxFieldCtrl.h"

#include "common/ZRNumbers.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ValueCollection.h"
#include "dataview/DataDialog.h"
#include "zrgui/CellData.h"

#include <QComboBox>
#include <QPainter>

namespace dataview {

void ComboBoxFieldCtrl::createWindows()
{
    m_pCombo = new QComboBox(m_pParent->getClientWindow());
    m_pCombo->setEditable(false);
    // The box takes the field's rectangle: sizing it to its entries measured every one of a long list for nothing.
    m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if ((m_Field.style() & dataengine::STYLE_REQUIRED) == 0)
        m_pCombo->addItem(QString(), -1);
    // An entry shows its first characters, as a list cell does: a huge one was laid out whole at every paint. The
    // chosen entry is stored by its id, so nothing is lost.
    const dataengine::ValueCollection& entries = m_Field.value_collection();
    for (size_t place = 0; place < entries.getValues().size(); ++place)
        m_pCombo->addItem(QString::fromStdWString(entries.getTextAt(place, m_Field.type(), zrgui::MAX_CELL_CHARACTERS)),
                          entries.getValues()[place].id);
    m_pCombo->setCurrentIndex(-1);
    prepareWindow(m_pCombo);
}

void ComboBoxFieldCtrl::layoutWindows()
{
    // The drop-down list is a popup of its own here, so the window needs no room below the field for it.
    placeWindow(m_pCombo);
}

void ComboBoxFieldCtrl::destroyWindows()
{
    destroyWindow(m_pCombo);
    m_pCombo = nullptr;
}

void ComboBoxFieldCtrl::storeValue(bool noCheck)
{
    if (m_bDesignMode || m_pCombo == nullptr)
        return;
    const int index = m_pCombo->currentIndex();
    const int id = index < 0 ? -1 : m_pCombo->itemData(index).toInt();
    setValueFrom(id == -1 ? std::wstring() : std::to_wstring(id), noCheck, m_pCombo);
}

void ComboBoxFieldCtrl::loadValue()
{
    if (m_pCombo == nullptr)
        return;
    const std::wstring value = m_Field.getValue();
    int index = -1;
    if (zrcommon::ZRNumbers::isInt(value, true))
        index = m_pCombo->findData(zrcommon::ZRNumbers::toInt(value));
    m_pCombo->setCurrentIndex(index);
}

QWidget* ComboBoxFieldCtrl::getFocusWindow()
{
    return m_pCombo;
}

void ComboBoxFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    drawComboMock(painter, screenRect());
    drawName(painter, true);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter, comboArrowWidth(screenRect()));
    drawSelectionHandles(painter);
}

} // namespace dataview
