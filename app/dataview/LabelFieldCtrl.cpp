#include "dataview/LabelFieldCtrl.h"

#include "dataview/DataDialog.h"
#include "zrgui/ZRGUIText.h"

#include <QLabel>
#include <QPainter>

#include <utility>

namespace dataview {

LabelFieldCtrl::LabelFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode)
    : FieldCtrl(std::move(field), parent, designMode)
{
    m_nFlags &= ~FLAG_RESIZABLE;
}

void LabelFieldCtrl::createWindows()
{
    m_pStatic = new QLabel(QString::fromStdWString(m_Field.name()), m_pParent->getClientWindow());
    m_pStatic->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pStatic->setWordWrap(true);
    prepareWindow(m_pStatic);
}

void LabelFieldCtrl::layoutWindows()
{
    placeWindow(m_pStatic);
}

void LabelFieldCtrl::destroyWindows()
{
    destroyWindow(m_pStatic);
    m_pStatic = nullptr;
}

void LabelFieldCtrl::storeValue(bool) {}
void LabelFieldCtrl::loadValue() {}

QWidget* LabelFieldCtrl::getFocusWindow()
{
    return nullptr;
}

void LabelFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    drawName(painter, true);
    if (currentTool == TAB_ORDER_TOOL)
        drawTabOrderBadge(painter);
    drawSelectionHandles(painter);
}

bool LabelFieldCtrl::fitToText(QPainter& painter)
{
    const QFont font = getFont();
    const QSize extent = zrgui::getGUITextExtent(QString::fromStdWString(m_Field.name()), painter.device(), &font);
    const RECT r = getRect();
    m_Field.setRect(RECT{r.left, r.top, r.left + extent.width(), r.top + extent.height()});
    return true;
}

void LabelFieldCtrl::setLabelsFont(const QFont& font)
{
    if (m_pStatic != nullptr)
        m_pStatic->setFont(font);
}

QFont LabelFieldCtrl::getFont() const
{
    return m_pParent != nullptr ? m_pParent->getLabelsFont() : QFont();
}

} // namespace dataview
