#include "dataview/LabelFieldCtrl.h"

#include "dataview/DataDialog.h"
#include "platform/Geometry.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRGUIText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace dataview {

LabelFieldCtrl::LabelFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode)
    : FieldCtrl(std::move(field), parent, designMode)
{
    m_nFlags &= ~FLAG_RESIZABLE;
}

void LabelFieldCtrl::createWindows()
{
    m_pStatic = new QLabel(m_pParent->getClientWindow());
    // A label shows its name as typed. Read as HTML, a name of nested tables from a damaged file took minutes to
    // lay out, or overflowed the stack.
    m_pStatic->setTextFormat(Qt::PlainText);
    m_pStatic->setText(shownName(m_pParent->getClientWindow()->font()));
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
    const QSize extent = zrgui::getGUITextExtent(zrgui::lineText(m_Field.name()), painter.device(), &font);
    const RECT r = getRect();
    m_Field.setRect(RECT{r.left, r.top, r.left + extent.width(), r.top + extent.height()});
    return true;
}

void LabelFieldCtrl::setLabelsFont(const QFont& font)
{
    if (m_pStatic == nullptr)
        return;
    m_pStatic->setFont(font);
    m_pStatic->setText(shownName(font));
}

QString LabelFieldCtrl::shownName(const QFont& font) const
{
    // The caption is laid out whole for each paint: a label of megabytes held the form for seconds. No more lines
    // than its rectangle holds are shown, and no line holds more than a cell.
    const int lineHeight = std::max(1, QFontMetrics(font).lineSpacing());
    const size_t lines = static_cast<size_t>(std::max(0, zrplatform::rectHeight(getRect())) / lineHeight) + 1;
    return QString::fromStdWString(m_Field.name().substr(0, lines * zrgui::MAX_CELL_CHARACTERS));
}

QFont LabelFieldCtrl::getFont() const
{
    return m_pParent != nullptr ? m_pParent->getLabelsFont() : QFont();
}

} // namespace dataview
