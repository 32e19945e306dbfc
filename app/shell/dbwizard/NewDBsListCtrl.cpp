/*
 * Shows templates in a single column, each row tied to its template by id. The titles used for
 * tooltips and sorting are looked up in the wizard data through that id, so init must have bound
 * the data first.
 */
#include "shell/dbwizard/NewDBsListCtrl.h"

#include "shell/dbwizard/DBWizardData.h"

namespace dbwizard {

void NewDBsListCtrl::init(DBWizardData* data)
{
    if (isInitialised())
        return;
    m_Model.addColumn(QStringLiteral("Template name"), Qt::AlignLeft);
    DBsListCtrl::init(data);
    setColumnWidths({250});
}

int NewDBsListCtrl::insertTemplate(int position, int templateId, const QString& title)
{
    DBsListModel::Row row;
    row.id = templateId;
    row.image = IMAGE_TEMPLATE;
    row.cells << title;
    return m_Model.insertItem(position, row);
}

std::wstring NewDBsListCtrl::titleOf(int id) const
{
    DBWizardData::Template entry;
    // An id that is not found gives an empty title, which sorts before all others.
    return m_pData->findTemplate(id, entry) ? entry.title : std::wstring();
}

QString NewDBsListCtrl::getToolTipText(int row, int) const
{
    return QString::fromStdWString(titleOf(getItemData(row)));
}

void NewDBsListCtrl::onColumnClick(int column)
{
    const bool flag = startColumnSort(column);
    if (column == 0)
        sortItems(flag, [this](int id) { return titleOf(id); });
}

} // namespace dbwizard
