/*
 * Keeps the property pane in step with the forms list: the selected rows' identifiers go to the
 * grid, and the title bar shows nothing, the one form's name or a fixed text for several.
 */
#include "edit_mode/EntityView.h"

#include "dataengine/Data.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityListCtrl.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRTitleBarCtrl.h"

#include <vector>

namespace edit_mode {

EntityView::EntityView(dataengine::Data& data, QWidget* parent)
    : QWidget(parent), m_Data(data), m_pTitleBar(new zrgui::ZRTitleBarCtrl(this)), m_pGrid(new EntityListCtrl(data, this))
{
    m_pTitleBar->setText(QStringLiteral("Item"));
    m_pGrid->showForms({});
}

void EntityView::onFormSelectionChanged(const EntityDefsList& list)
{
    std::vector<int> ids;
    // The identifier is the form's defid as unsigned; the cast turns it back into the engine's
    // int.
    for (const int row : list.getSelectedRows())
        ids.push_back(static_cast<int>(list.getItemIdentifier(row)));
    m_pGrid->showForms(ids);
    if (ids.empty())
        m_pTitleBar->setText(QString());
    else if (ids.size() == 1)
        // The caption is laid out whole for each paint: a form named with megabytes held the designer for seconds.
        m_pTitleBar->setText(zrgui::lineText(m_Data.getEntityDef(ids.front()).name));
    else
        m_pTitleBar->setText(QStringLiteral("<Multiple items>"));
}

void EntityView::resizeEvent(QResizeEvent*)
{
    m_pTitleBar->setGeometry(0, 0, width(), 20);
    // The grid is as tall as its rows plus 10 pixels, whatever the height of the pane.
    m_pGrid->setGeometry(0, 20, width(), m_pGrid->getTotalHeight() + 10);
}

} // namespace edit_mode
