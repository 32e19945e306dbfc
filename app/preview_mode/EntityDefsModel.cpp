/*
 * Holds a flat, sorted snapshot of the forms, taken under the data mutex, from which the view is
 * served without touching the engine again. A change in the database shows only after the next
 * reload.
 */
#include "preview_mode/EntityDefsModel.h"

#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "zrgui/CellData.h"

#include <algorithm>

namespace preview_mode {

void EntityDefsModel::reload(dataengine::Data& data)
{
    // Forms are gathered in a local list, so the mutex is released before sorting and before views
    // are told of the reset. If the lock fails, the model ends up empty.
    std::vector<Form> forms;
    {
        ZRMutexLocker locker(data.getMutex());
        if (locker.lock()) {
            const auto& definitions = data.getSerializator().getEntityDefs();
            definitions.visitAfter(0, definitions.size(), [&forms](const zrdb::ZRSQLObject& object) {
                const auto& form = static_cast<const dataengine::Entity&>(object);
                // An entry is laid out whole for each paint: a name of megabytes held the dialog for seconds.
                forms.push_back(Form{zrgui::lineText(form.name), form.defid});
            });
        }
    }
    // Forms with equal names keep the order in which they were visited.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const Form& a, const Form& b) { return a.name.localeAwareCompare(b.name) < 0; });
    beginResetModel();
    m_Forms = std::move(forms);
    endResetModel();
}

int EntityDefsModel::rowOf(int definitionId) const
{
    const auto found = std::find_if(m_Forms.begin(), m_Forms.end(),
                                    [definitionId](const Form& form) { return form.id == definitionId; });
    return found != m_Forms.end() ? static_cast<int>(found - m_Forms.begin()) : -1;
}

int EntityDefsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(m_Forms.size());
}

QVariant EntityDefsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Form& form = m_Forms[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return form.name;
    if (role == Qt::UserRole)
        return form.id;
    return QVariant();
}

} // namespace preview_mode
