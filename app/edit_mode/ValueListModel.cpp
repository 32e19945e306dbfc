/*
 * Serves the view straight from the dialog's list: no text is stored here, so the owner of the
 * list has to call reload after changing it.
 */
#include "edit_mode/ValueListModel.h"

#include "dataengine/ValueCollection.h"
#include "zrgui/CellData.h"

namespace edit_mode {

ValueListModel::ValueListModel(const dataengine::ValueCollection& values, QObject* parent)
    : QAbstractListModel(parent), m_Values(values)
{
}

void ValueListModel::reload(int valueType)
{
    // The reset clears the view's current index and selection, so the caller has to select a row
    // again afterwards.
    beginResetModel();
    m_ValueType = valueType;
    endResetModel();
}

int ValueListModel::rowOf(int id) const
{
    return m_Values.placeOf(id);
}

int ValueListModel::rowCount(const QModelIndex& parent) const
{
    // Entries have no children, so a valid parent has 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(m_Values.getValues().size());
}

QVariant ValueListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const auto place = static_cast<size_t>(index.row());
    // An entry is laid out whole for each paint: one of megabytes would hold the dialog for seconds.
    if (role == Qt::DisplayRole)
        return QString::fromStdWString(m_Values.getTextAt(place, m_ValueType, zrgui::MAX_CELL_CHARACTERS));
    if (role == Qt::UserRole)
        return m_Values.getValues()[place].id;
    return QVariant();
}

} // namespace edit_mode
