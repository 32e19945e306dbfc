#include "dataview/KeptValueFieldCtrl.h"

#include "dataengine/FieldTypes.h"

#include <QPainter>

namespace dataview {

void KeptValueFieldCtrl::createWindows() {}
void KeptValueFieldCtrl::layoutWindows() {}
void KeptValueFieldCtrl::destroyWindows() {}
void KeptValueFieldCtrl::storeValue(bool) {}
void KeptValueFieldCtrl::loadValue() {}

QWidget* KeptValueFieldCtrl::getFocusWindow()
{
    return nullptr;
}

void KeptValueFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    if (m_Field.rep == dataengine::REP_ALARM)
        drawDateTimeMock(painter, screenRect());
    else
        drawEditMock(painter, screenRect());
    drawName(painter, true);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter);
    drawSelectionHandles(painter);
}

} // namespace dataview
