/*
 * A list view over its own model: filling reloads the model before looking up the row to select.
 */
#include "preview_mode/EntityDefsListCtrl.h"

#include "preview_mode/EntityDefsModel.h"

namespace preview_mode {

EntityDefsListCtrl::EntityDefsListCtrl(QWidget* parent) : QListView(parent), m_pModel(new EntityDefsModel(this))
{
    setModel(m_pModel);
    setUniformItemSizes(true);
}

EntityDefsListCtrl::~EntityDefsListCtrl() = default;

void EntityDefsListCtrl::fill(dataengine::Data& data, int definitionId)
{
    m_pModel->reload(data);
    const int row = m_pModel->rowOf(definitionId);
    // An unknown id gives row -1 and so selects row 0; in an empty model that index is invalid and
    // nothing is selected.
    setCurrentIndex(m_pModel->index(row >= 0 ? row : 0));
}

int EntityDefsListCtrl::getSelectedId() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().data(Qt::UserRole).toInt();
}

} // namespace preview_mode
