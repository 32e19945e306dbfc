#pragma once
// The rows of one wizard list: each the id of a wizard data entry, its image and the texts of its columns.
// The list views of a DBsListCtrl show it; the control fills and orders it.
#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <functional>
#include <vector>

namespace dbwizard {

class DBsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        int id = 0;
        int image = 0;
        QStringList cells;
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setImages(const QList<QIcon>& images) { m_Images = images; }
    void addColumn(const QString& title, Qt::Alignment alignment);
    void clear();
    // Inserts before the position (clamped to the rows there are) and answers the row it took.
    int insertItem(int position, const Row& row);
    int getId(int row) const;
    QString getText(int row, int column) const;
    // Reorders the rows by their ids, keeping the order of rows that compare equal.
    void sortRows(const std::function<bool(int firstId, int secondId)>& less);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> m_Rows;
    QStringList m_Titles;
    QList<Qt::Alignment> m_Alignments;
    QList<QIcon> m_Images;
};

} // namespace dbwizard
