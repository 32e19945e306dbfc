/*
 * Serves the cells of a sorted list to Qt's view from one of two sources, chosen at construction.
 * With rows of its own, the model stores the texts and an item value for each row; for owner data
 * it keeps a count and asks the list for a cell when the view reads it. rows() hides this
 * difference from index() and rowCount(). Changes to rows and columns run between Qt's begin and
 * end calls, so that the view's indexes stay in step with the vectors.
 */
#include "zrgui/ZRSortedListModel.h"

#include "zrgui/CellData.h"
#include "zrgui/ZRSortedListBase.h"

namespace zrgui {

namespace {
// What an owner-data list hands a reader of its texts at most.
constexpr int MAX_DISPLAY_TEXT = 200;
}

ZRSortedListModel::ZRSortedListModel(ZRSortedListBase& list, bool ownerData)
    : QAbstractTableModel(&list), m_List(list), m_bOwnerData(ownerData)
{
}

ZRSortedListModel::~ZRSortedListModel() = default;

int ZRSortedListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : rows();
}

int ZRSortedListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Columns.size());
}

int ZRSortedListModel::rows() const
{
    return m_bOwnerData ? m_nItemCount : static_cast<int>(m_Rows.size());
}

QModelIndex ZRSortedListModel::index(int row, int column, const QModelIndex& parent) const
{
    // The view asks for every row's index after each reset: answered here, without the base's calls back.
    if (parent.isValid() || row < 0 || column < 0 || row >= rows() || column >= static_cast<int>(m_Columns.size()))
        return {};
    return createIndex(row, column);
}

QVariant ZRSortedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (!m_bOwnerData)
        return getCellText(index.row(), index.column());
    CellData cell;
    if (!m_List.getCellData(index.row(), index.column(), cell))
        return {};
    // A text of exactly 200 characters passes whole; one of 201 becomes its first 197 and three
    // dots, again 200.
    if (cell.text.size() > MAX_DISPLAY_TEXT)
        return cell.text.left(MAX_DISPLAY_TEXT - 3) + QStringLiteral("...");
    return cell.text;
}

Qt::ItemFlags ZRSortedListModel::flags(const QModelIndex& index) const
{
    // Asked several times for every row after each reset: a cell of this model is what the base makes it,
    // and draggable.
    if (!index.isValid() || index.model() != this)
        return QAbstractTableModel::flags(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
}

QVariant ZRSortedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_Columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_Columns[section].title;
    if (role == Qt::TextAlignmentRole) {
        // A format that is neither right nor centre falls back to left.
        const int format = m_Columns[section].format;
        const Qt::Alignment horizontal = format == FormatRight    ? Qt::AlignRight
                                         : format == FormatCentre ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    return {};
}

int ZRSortedListModel::insertColumn(int index, const QString& title, int format, intptr_t param)
{
    const int count = static_cast<int>(m_Columns.size());
    // An index out of range appends, and the index really used is returned: with 3 columns, both
    // -1 and 7 give 3.
    if (index < 0 || index > count)
        index = count;
    beginInsertColumns(QModelIndex(), index, index);
    m_Columns.insert(m_Columns.begin() + index, Column{title, format, param});
    // Every row gets an empty text at the same place, so that texts[i] still belongs to column i.
    // The minimum keeps the insert position inside a row that has fewer texts.
    for (Row& row : m_Rows)
        row.texts.insert(row.texts.begin() + std::min<size_t>(index, row.texts.size()), QString());
    endInsertColumns();
    return index;
}

bool ZRSortedListModel::deleteColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Columns.size()))
        return false;
    beginRemoveColumns(QModelIndex(), index, index);
    m_Columns.erase(m_Columns.begin() + index);
    // The texts behind the column move down with it; a row too short to have this column is left
    // as it is.
    for (Row& row : m_Rows) {
        if (index < static_cast<int>(row.texts.size()))
            row.texts.erase(row.texts.begin() + index);
    }
    endRemoveColumns();
    return true;
}

int ZRSortedListModel::getColumnFormat(int column) const
{
    return column >= 0 && column < static_cast<int>(m_Columns.size()) ? m_Columns[column].format : FormatLeft;
}

intptr_t ZRSortedListModel::getColumnParam(int column) const
{
    return column >= 0 && column < static_cast<int>(m_Columns.size()) ? m_Columns[column].param : 0;
}

void ZRSortedListModel::setItemCount(int count)
{
    // A reset makes the view drop its selection and current cell, even when the count stays the
    // same. A negative count becomes 0.
    beginResetModel();
    m_nItemCount = std::max(count, 0);
    endResetModel();
}

int ZRSortedListModel::insertRow(int row, const QString& text)
{
    const int count = static_cast<int>(m_Rows.size());
    if (row < 0 || row > count)
        row = count;
    beginInsertRows(QModelIndex(), row, row);
    Row inserted;
    // One text for each column present now, because setCellText ignores a column beyond this size.
    // With no columns yet, the given text has no place and is dropped.
    inserted.texts.resize(m_Columns.size());
    if (!inserted.texts.empty())
        inserted.texts[0] = text;
    m_Rows.insert(m_Rows.begin() + row, std::move(inserted));
    endInsertRows();
    return row;
}

void ZRSortedListModel::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()) || column < 0 ||
        column >= static_cast<int>(m_Rows[row].texts.size()))
        return;
    m_Rows[row].texts[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

QString ZRSortedListModel::getCellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()) || column < 0 ||
        column >= static_cast<int>(m_Rows[row].texts.size()))
        return {};
    return m_Rows[row].texts[column];
}

void ZRSortedListModel::setItemData(int row, uint32_t data)
{
    // No dataChanged here: data() does not show this value, so there is nothing to repaint.
    if (row >= 0 && row < static_cast<int>(m_Rows.size()))
        m_Rows[row].data = data;
}

uint32_t ZRSortedListModel::getItemData(int row) const
{
    // The 0 for a row out of range looks the same as a stored 0.
    return row >= 0 && row < static_cast<int>(m_Rows.size()) ? m_Rows[row].data : 0;
}

void ZRSortedListModel::deleteAllRows()
{
    beginResetModel();
    m_Rows.clear();
    endResetModel();
}

} // namespace zrgui
