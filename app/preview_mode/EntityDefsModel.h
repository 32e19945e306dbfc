#pragma once
// The forms of the database as a list: each form's name, with its id under Qt::UserRole, alphabetically.
// It keeps the names as a line shows them and the ids alone, read once per fill, so that a database of very
// many forms lists at once.
#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace dataengine {
class Data;
}

namespace preview_mode {

class EntityDefsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void reload(dataengine::Data& data);
    // The row of the form with the id; -1 when no form has it.
    int rowOf(int definitionId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Form {
        QString name;
        int id;
    };
    std::vector<Form> m_Forms;
};

} // namespace preview_mode
