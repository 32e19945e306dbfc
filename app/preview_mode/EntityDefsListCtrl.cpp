#include "preview_mode/EntityDefsListCtrl.h"

#include "dataengine/Data.h"

namespace preview_mode {

EntityDefsListCtrl::EntityDefsListCtrl(QWidget* parent) : QListWidget(parent)
{
    setSortingEnabled(true);
}

EntityDefsListCtrl::~EntityDefsListCtrl() = default;

void EntityDefsListCtrl::fill(dataengine::Data& data, int definitionId)
{
    clear();
    for (const dataengine::Entity& form : data.getEntityDefs()) {
        auto* entry = new QListWidgetItem(QString::fromStdWString(form.name), this);
        entry->setData(Qt::UserRole, form.defid);
    }
    QListWidgetItem* chosen = count() > 0 ? item(0) : nullptr;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(Qt::UserRole).toInt() == definitionId)
            chosen = item(row);
    }
    setCurrentItem(chosen);
}

int EntityDefsListCtrl::getSelectedId() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(Qt::UserRole).toInt();
}

} // namespace preview_mode
