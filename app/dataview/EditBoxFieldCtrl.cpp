/*
 * Shows a field's value as text in a single rich edit, which exists from createWindows to
 * destroyWindows; in between, loadValue fills it and storeValue passes its text to the field,
 * while design mode paints a mock-up instead.
 */
#include "dataview/EditBoxFieldCtrl.h"

#include "dataengine/FieldTypes.h"
#include "dataview/DataDialog.h"
#include "zrgui/ZRRichEditCtrl.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace dataview {

void EditBoxFieldCtrl::createWindows()
{
    m_pEdit = new zrgui::ZRRichEditCtrl(m_pParent->getClientWindow());
    m_pEdit->setMultiLine((m_Field.style() & dataengine::STYLE_MULTILINE) != 0);
    prepareWindow(m_pEdit);
}

void EditBoxFieldCtrl::layoutWindows()
{
    placeWindow(m_pEdit);
}

void EditBoxFieldCtrl::destroyWindows()
{
    destroyWindow(m_pEdit);
    // The null pointer is what storeValue and loadValue test, so a late call after this does
    // nothing.
    m_pEdit = nullptr;
}

void EditBoxFieldCtrl::storeValue(bool noCheck)
{
    if (m_bDesignMode || m_pEdit == nullptr)
        return;
    setValueFrom(m_pEdit->getWindowText(), noCheck, m_pEdit);
}

void EditBoxFieldCtrl::loadValue()
{
    if (m_pEdit == nullptr)
        return;
    // The edit keeps its content for an empty text; a value is shown from a fresh edit either way.
    m_pEdit->clear();
    m_pEdit->setWindowText(m_Field.getValue());
}

QWidget* EditBoxFieldCtrl::getFocusWindow()
{
    return m_pEdit;
}

void EditBoxFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    drawEditFieldMock(painter, currentTool);
}

void EditBoxFieldCtrl::appendContextMenu(QMenu& menu)
{
    // Offered in design mode alone, and just for date and date/time values, the types a date/time
    // control can show.
    if (!m_bDesignMode || (m_Field.type() != dataengine::TYPE_DATE && m_Field.type() != dataengine::TYPE_DATETIME))
        return;
    if (!menu.isEmpty())
        menu.addSeparator();
    menu.addAction(QStringLiteral("Convert to Date/time field"))->setData(CONVERT_TO_DATETIME_COMMAND);
}

} // namespace dataview
