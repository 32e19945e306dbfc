/*
 * Edits a date or date-and-time field through a single child control whose window text carries the
 * value both ways: loadValue fills it from the field and storeValue hands it back. Painting draws
 * a mock-up of that control.
 */
#include "dataview/DateTimeFieldCtrl.h"

#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "dataview/DataDialog.h"
#include "zrgui/ZRDateTimeCtrl.h"

#include <QPainter>

namespace dataview {

void DateTimeFieldCtrl::createWindows()
{
    int parts = 0;
    // A TYPE_DATETIME field gets both part bits; a type that is neither gets no control, hence the
    // null tests when loading and storing.
    if (m_Field.type() == dataengine::TYPE_DATE)
        parts = zrgui::ZRDateTimeCtrl::DATE_PART;
    else if (m_Field.type() == dataengine::TYPE_DATETIME)
        parts = zrgui::ZRDateTimeCtrl::DATE_PART | zrgui::ZRDateTimeCtrl::TIME_PART;
    else
        return;
    const std::shared_ptr<const dataengine::Properties> properties = dataengine::getProperties();
    m_pCtrl = new zrgui::ZRDateTimeCtrl(properties->getDateMask(), properties->getTimeMask(), L' ', parts);
    // The empty rectangle is provisional: layoutWindows gives the control its place.
    m_pCtrl->create(m_pParent->getClientWindow(), QRect());
    prepareWindow(m_pCtrl);
}

void DateTimeFieldCtrl::layoutWindows()
{
    placeWindow(m_pCtrl);
}

void DateTimeFieldCtrl::destroyWindows()
{
    // Clearing the pointer makes later loads and stores skip the destroyed control.
    destroyWindow(m_pCtrl);
    m_pCtrl = nullptr;
}

void DateTimeFieldCtrl::storeValue(bool noCheck)
{
    if (m_bDesignMode || m_pCtrl == nullptr)
        return;
    setValueFrom(m_pCtrl->getWindowText(), noCheck, m_pCtrl);
}

void DateTimeFieldCtrl::loadValue()
{
    if (m_pCtrl != nullptr)
        m_pCtrl->setWindowText(m_Field.getValue());
}

QWidget* DateTimeFieldCtrl::getFocusWindow()
{
    return m_pCtrl;
}

void DateTimeFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    drawDateTimeMock(painter, screenRect());
    drawName(painter, false);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter, dateTimeButtonsWidth(screenRect()));
    // Painted last, so the handles lie over the mock-up, name and badge.
    drawSelectionHandles(painter);
}

} // namespace dataview
