/*
 * Ties an item model, which holds the shown texts, to a map of cell handlers, which hold the
 * values and open the editors. Callers name rows by identifier; getRowIndex turns that into the
 * model row that is also the key of m_Rows. In setValue the handler turns a value into text and
 * showText stores it in the model. A click opens an editor through onClick, and its commit comes
 * back through onListItemChanged and onValueChange. Columns have to exist before rows are added,
 * since the identifier is stored in column 0.
 */
#include "zrgui/listctrl/ZRListCtrl.h"

#include "zrgui/listctrl/ZRCell.h"
#include "zrgui/listctrl/ZRCellLabel.h"
#include "zrgui/listctrl/ZRListCellDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace zrlistctrl {

namespace {

// Kept beside the display text of column 0, so that changing the text leaves the identifier alone.
constexpr int identifierRole = Qt::UserRole + 1;

} // namespace

ZRListCtrl::ZRListCtrl(QWidget* parent) : QTableView(parent), m_pModel(new QStandardItemModel(this))
{
    setModel(m_pModel);
    setItemDelegate(new ZRListCellDelegate(this));
    // The view's own editing stays off: editors are opened by onClick or addCellHandler.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column) { onColumnResized(column); });
    verticalScrollBar()->installEventFilter(this);
}

ZRListCtrl::~ZRListCtrl()
{
    // Handlers go first, and their open editors with them, while the list is still whole.
    for (auto& [index, record] : m_Rows)
        for (auto& [column, cell] : record.cells)
            if (cell->getAlwaysAlive())
                cell->forceDestroy();
    m_Rows.clear();
}

void ZRListCtrl::insertColumn(int column, const QString& heading, int width)
{
    // Add columns before rows: inserting at 0 later would push the identifiers into column 1,
    // where getRowIndex does not look, and the column keys in m_Rows would not shift along.
    m_pModel->insertColumn(column);
    m_pModel->setHeaderData(column, Qt::Horizontal, heading);
    setColumnWidth(column, width);
}

int ZRListCtrl::getRowCount() const
{
    return m_pModel->rowCount();
}

int ZRListCtrl::getColumnCount() const
{
    return m_pModel->columnCount();
}

int ZRListCtrl::getTotalHeight() const
{
    // isHidden() is true only after an explicit hide, so the header also counts before the list is
    // first shown. A header of 24 and three rows of 21 give 87.
    int height = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    for (int row = 0; row < getRowCount(); ++row)
        height += rowHeight(row);
    return height;
}

void ZRListCtrl::addValue(const QString& text, int row, int column)
{
    // The old row count is the index of the new row.
    const int index = getRowCount();
    m_pModel->insertRow(index);
    m_pModel->setData(m_pModel->index(index, 0), row, identifierRole);
    setValue(text, row, column);
    // If a handler was already filed for this cell, setValue above has shown its text, and
    // addCellHandler deletes this label.
    auto* label = new ZRCellLabel;
    label->setValue(text);
    addCellHandler(row, column, label);
}

void ZRListCtrl::addCellHandler(int row, int column, ZRCell* cell)
{
    // Owned from the start, so that the early return for an occupied cell deletes the handler.
    std::unique_ptr<ZRCell> owned(cell);
    // An unknown identifier yields the row count, so the handler is filed for the row appended
    // next: with three rows, under index 3.
    const int rowIndex = getRowIndex(row);
    auto& cells = m_Rows[rowIndex].cells;
    if (cells.count(column) != 0)
        return;
    cell->setRowAndColumn(rowIndex, column);
    cells.emplace(column, std::move(owned));
    // A cell that is not in the model yet has no rectangle to open an editor in.
    if (cell->getAlwaysAlive() && rowIndex < getRowCount() && column < getColumnCount())
        cell->create(this, visualRect(m_pModel->index(rowIndex, column)), rowIndex, column);
}

void ZRListCtrl::setRowInteger(int row, int value)
{
    // Records come from addCellHandler; without one the value is dropped.
    const auto found = m_Rows.find(getRowIndex(row));
    if (found != m_Rows.end())
        found->second.rowInteger = value;
}

int ZRListCtrl::getRowInteger(int row) const
{
    const auto found = m_Rows.find(getRowIndex(row));
    return found == m_Rows.end() ? -1 : found->second.rowInteger;
}

void ZRListCtrl::enable(int row, int column, bool enabled)
{
    if (ZRCell* cell = handlerOf(row, column)) {
        cell->enable(enabled);
        viewport()->update();
    }
}

void ZRListCtrl::enableAll(bool enabled)
{
    for (auto& [index, record] : m_Rows)
        for (auto& [column, cell] : record.cells)
            cell->enable(enabled);
    viewport()->update();
}

void ZRListCtrl::setValue(const QString& text, int row, int column)
{
    ZRCell* cell = handlerOf(row, column);
    // Without a handler the text is shown as it is, while the pointer and integer overloads show
    // an empty text.
    showText(getRowIndex(row), column, cell != nullptr ? cell->setValue(text) : text);
}

void ZRListCtrl::setValue(const void* value, int row, int column)
{
    ZRCell* cell = handlerOf(row, column);
    showText(getRowIndex(row), column, cell != nullptr ? cell->setValue(value) : QString());
}

void ZRListCtrl::setValue(int value, int row, int column)
{
    ZRCell* cell = handlerOf(row, column);
    showText(getRowIndex(row), column, cell != nullptr ? cell->setValue(value) : QString());
}

QString ZRListCtrl::getValueStr(int row, int column) const
{
    if (const ZRCell* cell = handlerOf(row, column))
        return cell->getValueStr();
    return m_pModel->index(getRowIndex(row), column).data().toString();
}

QString ZRListCtrl::getRawValueStr(int row, int column) const
{
    const ZRCell* cell = handlerOf(row, column);
    return cell != nullptr ? cell->getRawValueStr() : QString();
}

int ZRListCtrl::getValueInt(int row, int column) const
{
    const ZRCell* cell = handlerOf(row, column);
    return cell != nullptr ? cell->getValueInt() : 0;
}

void ZRListCtrl::onListItemChanged(int rowIndex, int column, const QString& text)
{
    // Editors know the row index, but onValueChange works with identifiers as the other public
    // calls do.
    const int row = m_pModel->index(rowIndex, 0).data(identifierRole).toInt();
    onValueChange(text, row, column);
}

ZRCell* ZRListCtrl::getCellHandler(int rowIndex, int column) const
{
    // addCellHandler accepts a column the model does not have; such a handler stays out of reach
    // until the column exists.
    if (column < 0 || column >= getColumnCount())
        return nullptr;
    const auto record = m_Rows.find(rowIndex);
    if (record == m_Rows.end())
        return nullptr;
    const auto cell = record->second.cells.find(column);
    return cell == record->second.cells.end() ? nullptr : cell->second.get();
}

int ZRListCtrl::getRowIndex(int row) const
{
    // A linear search, run by each call that takes an identifier. Returning the count for a miss
    // gives an index that is invalid in the model, so showText ignores it.
    const int count = getRowCount();
    for (int index = 0; index < count; ++index)
        if (m_pModel->index(index, 0).data(identifierRole).toInt() == row)
            return index;
    return count;
}

void ZRListCtrl::onValueChange(const QString& text, int row, int column)
{
    // The edit controls set only their handler's value, so this call is what brings the new text
    // into the model. An override that neither calls it nor setValue leaves the old text on
    // display.
    setValue(text, row, column);
}

void ZRListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Looked up before the base class handles the release, and from the release position: after a
    // drag, the cell under the pointer at the end is the one opened.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid())
        onClick(index);
}

void ZRListCtrl::onClick(const QModelIndex& index)
{
    // An open editor commits here, before another opens.
    setFocus(Qt::MouseFocusReason);
    ZRCell* cell = getCellHandler(index.row(), index.column());
    // An always-alive cell already has its editor, opened in addCellHandler.
    if (cell == nullptr || !cell->isEnabled() || cell->getAlwaysAlive())
        return;
    // Scrolled before the editor exists, because the rectangle passed to create has to be the
    // final one.
    scrollTo(index);
    QRect rect = visualRect(index);
    const QRect client = viewport()->rect();
    if (rect.left() < 0 || rect.left() > client.right()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left());
        // Scrolling has moved the cell, so its rectangle is read again; a left edge still outside
        // is moved to 0.
        rect = visualRect(index);
        rect.moveLeft(std::max(rect.left(), 0));
    }
    // Cut at the viewport's edge: a cell at 300 with width 120 in a viewport ending at 399 gets
    // min(419, 399) = 399.
    rect.setRight(std::min(rect.left() + columnWidth(index.column()) - 1, client.right()));
    rect.setBottom(rect.bottom() + 4);
    cell->create(this, rect, index.row(), index.column());
}

void ZRListCtrl::resizeCellControls(int rowIndex, int column)
{
    if (ZRCell* cell = getCellHandler(rowIndex, column))
        cell->onColumnResized(visualRect(m_pModel->index(rowIndex, column)));
}

void ZRListCtrl::resizeAllControls()
{
    const QRect visible = viewport()->rect();
    // Painting is held back so that the editors appear to move together.
    setUpdatesEnabled(false);
    for (auto& [rowIndex, record] : m_Rows) {
        for (auto& [column, cell] : record.cells) {
            const QRect rect = visualRect(m_pModel->index(rowIndex, column));
            const QRect shown = rect.intersected(visible);
            // An empty rectangle stands for "hide": a cell 20 high with 12 visible gets QRect(), a
            // wholly visible one its own rectangle.
            cell->onColumnResized(shown.width() < rect.width() || shown.height() < rect.height() ? QRect() : rect);
        }
    }
    setUpdatesEnabled(true);
}

void ZRListCtrl::onColumnResized(int column)
{
    for (int rowIndex = 0; rowIndex < getRowCount(); ++rowIndex)
        resizeCellControls(rowIndex, column);
    viewport()->update();
}

void ZRListCtrl::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first; visualRect would otherwise still give the old positions.
    QTableView::scrollContentsBy(dx, dy);
    resizeAllControls();
}

bool ZRListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the vertical scroll bar takes the focus first: an open editor commits.
    if (watched == verticalScrollBar() && event->type() == QEvent::MouseButtonPress)
        setFocus(Qt::MouseFocusReason);
    return QTableView::eventFilter(watched, event);
}

void ZRListCtrl::showText(int rowIndex, int column, const QString& text)
{
    const QModelIndex index = m_pModel->index(rowIndex, column);
    if (!index.isValid())
        return;
    m_pModel->setData(index, text, Qt::DisplayRole);
    // A painted cell (a check box) changes without its text changing.
    viewport()->update(visualRect(index));
}

ZRCell* ZRListCtrl::handlerOf(int row, int column) const
{
    return getCellHandler(getRowIndex(row), column);
}

} // namespace zrlistctrl
