/*
 * Keeps the rows and columns of one list in memory and hands them to Qt views through the table
 * model interface. Columns are added first and stay; rows come and go with clear and insertItem.
 * Each change runs between Qt's begin and end calls, so attached views follow it. A row is
 * addressed by position, which changes with sorting, while its id leads back to the wizard data.
 */
#include "shell/dbwizard/DBsListModel.h"

#include <algorithm>

namespace dbwizard {

void DBsListModel::addColumn(const QString& title, Qt::Alignment alignment)
{
    const int column = static_cast<int>(m_Titles.size());
    beginInsertColumns(QModelIndex(), column, column);
    m_Titles.append(title);
    m_Alignments.append(alignment);
    endInsertColumns();
}

void DBsListModel::clear()
{
    // Only the rows go; titles and alignments stay, so a list can be refilled without adding its
    // columns again.
    beginResetModel();
    m_Rows.clear();
    endResetModel();
}

int DBsListModel::insertItem(int position, const Row& row)
{
    // With three rows, position 7 becomes 3 (append) and -1 becomes 0, so the iterator below stays
    // within the vector.
    const int at = std::clamp(position, 0, rowCount());
    beginInsertRows(QModelIndex(), at, at);
    m_Rows.insert(m_Rows.begin() + at, row);
    endInsertRows();
    return at;
}

int DBsListModel::getId(int row) const
{
    // A row out of range, such as the -1 of an empty selection, gives -1 instead of reading
    // outside the vector.
    return row >= 0 && row < rowCount() ? m_Rows[static_cast<size_t>(row)].id : -1;
}

QString DBsListModel::getText(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return m_Rows[static_cast<size_t>(row)].cells.value(column);
}

void DBsListModel::sortRows(const std::function<bool(int firstId, int secondId)>& less)
{
    // A reset makes the views drop their selection and current index, so a caller that wants to
    // keep the selection must remember it by id beforehand.
    beginResetModel();
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const Row& a, const Row& b) { return less(a.id, b.id); });
    endResetModel();
}

int DBsListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and a cell has no children. Without this a tree
    // view would show the rows again below each row.
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

int DBsListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Titles.size());
}

QVariant DBsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Row& row = m_Rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // QStringList::value gives an empty string when a row has fewer cells than there are
        // columns.
        return row.cells.value(index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(m_Images.value(row.image)) : QVariant();
    case Qt::TextAlignmentRole:
        // The first column keeps the view's own alignment, which centres the labels under large icons.
        return index.column() > 0 ? QVariant::fromValue(m_Alignments.value(index.column()) | Qt::AlignVCenter)
                                  : QVariant();
    default:
        return QVariant();
    }
}

QVariant DBsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_Titles[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_Alignments[section] | Qt::AlignVCenter);
    return QVariant();
}

} // namespace dbwizard
