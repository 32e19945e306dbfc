/*
 * Leaves the field's value untouched by giving loading, storing and the window steps empty bodies;
 * only draw does any work, through the shared edit box mock.
 */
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
    drawEditFieldMock(painter, currentTool);
}

} // namespace dataview
