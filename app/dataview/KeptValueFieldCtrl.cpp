#include "dataview/KeptValueFieldCtrl.h"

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
    drawEditMock(painter, screenRect());
    drawName(painter, true);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter);
    drawSelectionHandles(painter);
}

} // namespace dataview
