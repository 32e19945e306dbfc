#pragma once
// The entries of a combo box's value list as the value list dialog shows them: each entry's display form, cut to
// what a line shows, with its id under Qt::UserRole. It reads the dialog's working list as the view asks, so
// that a list of very many entries shows and changes at once.
#include <QAbstractListModel>

namespace dataengine {
class ValueCollection;
}

namespace edit_mode {

class ValueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The list is the dialog's working list, read only while the dialog shows it.
    ValueListModel(const dataengine::ValueCollection& values, QObject* parent);

    // Shows the list as it now stands, in the display form of the value type.
    void reload(int valueType);
    // The row of the first entry with the id; -1 when none has it.
    int rowOf(int id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const dataengine::ValueCollection& m_Values;
    int m_ValueType = 0;
};

} // namespace edit_mode
