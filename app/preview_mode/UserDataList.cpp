/*
 * Shows the engine's sorted result without holding items of its own: the model knows a row count,
 * and cells are looked up by row under the engine's mutex when they are needed. A new run goes
 * through startSortFilter, which remembers the selection, empties the list, rebuilds the columns
 * and starts the worker; its progress messages reach onFilterProgress, which fills the list and
 * restores the selection. The columns depend on whether the chosen categories share one form, and
 * the sort, cell and profile code rely on m_bCommonFormMode matching the columns last built.
 */
#include "preview_mode/UserDataList.h"

#include "common/UTF8Conversion.h"
#include "common/ZRMutex.h"
#include "dataengine/AppServices.h"
#include "dataengine/Categories.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProductNames.h"
#include "dataengine/UserDataSet.h"
#include "platform/WindowMessages.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UpdateProgressDlg.h"
#include "preview_mode/UserItemsMimeData.h"
#include "zrgui/ZRMessageBox.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRSortedListHeader.h"
#include "zrgui/ZRSortedListModel.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace preview_mode {

using namespace dataengine;
using namespace zrplatform;

const char* const UserDataList::ITEMS_FORMAT = "FWK_USERITMES_DATAFORMAT";

namespace {
constexpr int COLUMN_WIDTH = 200;
// Parameter of the two date columns in common form mode. The other columns there carry the tab
// order of their field, so -1 says that no field stands behind the column.
constexpr intptr_t DATE_COLUMN = -1;
constexpr unsigned PICTURE_ICON = 193;
constexpr unsigned OTHER_VALUE_ICON = 194;

void showInformation(QWidget* parent, const QString& text)
{
    zrgui::showMessageBox(parent, QMessageBox::Information, QString::fromStdWString(getProductName()), text);
}
} // namespace

// Writes the ids in decimal with single spaces between them and ends with a zero byte: {3, 17}
// becomes "3 17" and the zero, 5 bytes. An empty list gives the zero byte alone.
QByteArray UserDataList::makeItemsPayload(const std::list<int>& ids)
{
    std::wstring text;
    for (int id : ids) {
        if (!text.empty())
            text += L' ';
        text += std::to_wstring(id);
    }
    QByteArray bytes = QByteArray::fromStdString(zrcommon::toUTF8(text));
    bytes.append('\0');
    return bytes;
}

UserDataList::UserDataList(Data& data, QWidget* parent) : ZRSortedListTempl<UserEntity>(true, parent), m_Data(data)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

UserDataList::~UserDataList()
{
    // The engine still has the dialog's handle as a listener, so the dialog must be unregistered
    // here and not just die as a child widget.
    closeProgressDlg();
}

void UserDataList::create()
{
    setWindowTitle(QStringLiteral("UserDataList"));
    setSmallImages({zrgui::ZRResources::loadIcon(PICTURE_ICON).pixmap(16, 16),
                    zrgui::ZRResources::loadIcon(OTHER_VALUE_ICON).pixmap(16, 16)});
    // The columns come first: buildColumns sets the form mode, the form id and the properties from
    // which getProfileSection makes its name.
    buildColumns();
    restoreSortInfo();
}

// In common form mode the section gets the database's GUID and the form's id appended, as in
// base\GUID\12, so that forms with different columns do not share stored values. Needs
// m_pProperties, which buildColumns sets.
std::wstring UserDataList::getProfileSection() const
{
    if (!m_bCommonFormMode)
        return ZRSortedListTempl<UserEntity>::getProfileSection();
    return ZRSortedListTempl<UserEntity>::getProfileSection() + L"\\" + m_pProperties->database_guid + L"\\" +
           std::to_wstring(m_nCommonFormId);
}

// Rebuilds the columns for the current criteria. When the chosen categories have a common form,
// its description fields become columns, followed by the two dates; otherwise there are four fixed
// columns. The mode, form id, properties and date mask are renewed here too, and the cell code
// uses them until the next call.
void UserDataList::buildColumns()
{
    setUpdatesEnabled(false);
    const SearchData criteria = m_Data.getSearchData();
    m_pProperties = m_Data.getProperties();
    m_sDateTimeMask = m_pProperties->getDateTimeMask();
    int formId = -1;
    {
        ZRMutexLocker locker(m_Data.getMutex());
        locker.lock();
        m_bCommonFormMode = m_Data.getSerializator().getCategories().getCommonFormId(criteria.cats_mask, formId);
    }
    m_nCommonFormId = m_bCommonFormMode ? formId : -1;
    while (getColumnCount() > 0)
        deleteColumn(getColumnCount() - 1);
    if (m_bCommonFormMode) {
        Entity form = m_Data.getEntityDef(formId);
        std::vector<Field> fields = form.getFieldList();
        // Columns follow the tab order; the stable sort leaves fields with equal tab orders as the
        // form lists them.
        std::stable_sort(fields.begin(), fields.end(),
                         [](const Field& a, const Field& b) { return a.taborder() < b.taborder(); });
        for (const Field& field : fields) {
            if ((field.style() & STYLE_DESCRIPTION) == 0)
                continue;
            // A header is laid out whole for each size hint: a label of megabytes held the window for a minute.
            insertColumn(getColumnCount(), zrgui::lineText(field.name()), 0, COLUMN_WIDTH, field.taborder());
        }
        // Both date columns have the same parameter, so getItemCellData tells them apart by
        // position: they have to stay the last two, in this order.
        insertColumn(getColumnCount(), QStringLiteral("Created"), 0, COLUMN_WIDTH, DATE_COLUMN);
        insertColumn(getColumnCount(), QStringLiteral("Last modified"), 0, COLUMN_WIDTH, DATE_COLUMN);
    } else {
        for (const char* title : {"Description", "Type", "Created", "Last modified"})
            insertColumn(getColumnCount(), QString::fromLatin1(title), 0, COLUMN_WIDTH);
    }
    // Widths can be restored only once the columns they belong to exist.
    restoreStoredColumnWidths();
    setUpdatesEnabled(true);
}

void UserDataList::startSortFilter(int flags, int hint)
{
    // The wait for a running worker handles messages, item changes among them: a request made meanwhile runs
    // after this one, not inside it, since a burst of changes (every due alarm confirmed at once) nested one wait
    // per change until the stack ran out.
    if (m_bWaitingForWorker) {
        // Waiting requests merge into one run: flags add up so that no requested step is lost, and
        // the last hint wins. Flags 1 and 2 asked for during the wait give one run with 3.
        m_QueuedRun = QueuedRun{true, m_QueuedRun.flags | flags, hint};
        return;
    }
    restartSortFilter(flags, hint);
    while (m_QueuedRun.queued) {
        // The slot is emptied before the run, so a request arriving during its wait is stored
        // afresh and picked up by the next turn of the loop.
        const QueuedRun queued = std::exchange(m_QueuedRun, QueuedRun{});
        restartSortFilter(queued.flags, queued.hint);
    }
}

void UserDataList::restartSortFilter(int flags, int hint)
{
    // Has to come before the result or the row count is cleared, since the selected rows are
    // turned into ids through the old result.
    rememberSelection();
    if ((flags & SortFilterRequest::SCAN_ALL) != 0) {
        m_Data.clearSearchResult();
        fillList();
    }
    // With no rows left, no cell is asked for while the columns change and the worker replaces the
    // result.
    getModel()->setItemCount(0);
    buildColumns();
    restoreSortInfo();
    Data::SortFilterThread& thread = m_Data.getSortFilterThread();
    // A run still going would write the result the new one starts from.
    m_bWaitingForWorker = true;
    thread.terminate(true, true);
    m_bWaitingForWorker = false;
    // The request belongs to the thread object, so it is filled in only after the old worker has
    // been stopped.
    thread.request.sortCriteria = getSortInfo();
    thread.request.flags = flags;
    thread.request.searchData = m_Data.getSearchData();
    thread.request.hint = hint;
    thread.request.includeUncategorised = getSettings().always_show_items_without_cats;
    m_nRunHint = hint;
    // If the worker does not start, no progress message will come to fill the list, so it shows
    // the result as it stands.
    if (!thread.start(sortFilterThreadProc, &m_Data))
        fillList();
}

// Describes the order for the worker. In common form mode fieldKey is the tab order of the sorted
// column's field: sorting by the third column, with tab order 5, gives column 2 and fieldKey 5. It
// is -1 for a date column, for no sort column and outside that mode, so the dates are known only
// by column and columnCount.
SortCriteria UserDataList::getSortInfo()
{
    SortCriteria criteria;
    criteria.column = getHeader()->getSortColumn();
    criteria.ascending = getHeader()->getSortOrder();
    criteria.fieldColumns = m_bCommonFormMode ? 1 : 0;
    criteria.fieldKey = m_bCommonFormMode && criteria.column >= 0 ? static_cast<int>(getColumnParam(criteria.column))
                                                                  : -1;
    criteria.columnCount = getColumnCount();
    return criteria;
}

// Gives -1 when the mutex is not obtained, the row lies outside the result or the item no longer
// exists.
int UserDataList::getItemId(int row)
{
    ZRMutexLocker locker(m_Data.getMutex());
    if (!locker.lock())
        return -1;
    const UserEntity* item = itemAtRow(row);
    return item != nullptr ? item->id : -1;
}

void UserDataList::rememberSelection()
{
    // The result's own keys, so that putting the selection back compares numbers only.
    m_RememberedIds.clear();
    const std::vector<int> rows = getSelectedRows();
    ZRMutexLocker locker(m_Data.getMutex());
    if (!locker.lock())
        return;
    const SortedItemList& result = m_Data.getSortedItemList();
    for (int row : rows) {
        // A selected row can lie beyond a result that has shrunk since the list was filled; such
        // rows are skipped.
        if (row < result.getCount())
            m_RememberedIds.push_back(result.getId(row));
    }
}

// Calls visit with the mutex held, so it should be brief and must not keep the reference after it
// returns. Rows whose item is gone are passed over; without the mutex nothing is visited.
void UserDataList::forEachSelectedItem(const std::function<void(UserEntity&)>& visit)
{
    const std::vector<int> rows = getSelectedRows();
    ZRMutexLocker locker(m_Data.getMutex());
    if (!locker.lock())
        return;
    for (int row : rows) {
        if (UserEntity* item = itemAtRow(row))
            visit(*item);
    }
}

// The ids are copies, so callers can open links, write mails or drag with them after the mutex has
// been released.
std::list<int> UserDataList::getSelectedItemIds()
{
    std::list<int> ids;
    forEachSelectedItem([&ids](UserEntity& item) { ids.push_back(item.id); });
    return ids;
}

// Goes from the row to an id in the sorted result and from there to the item. It takes no lock:
// the caller must hold the engine's mutex for the call and for as long as it uses the pointer.
// Callers also have to expect null.
UserEntity* UserDataList::itemAtRow(int row)
{
    const SortedItemList& result = m_Data.getSortedItemList();
    if (row < 0 || row >= result.getCount())
        return nullptr;
    return m_Data.getSerializator().getUserDataSet().getUserEntity(result.getId(row));
}

bool UserDataList::getCellData(int row, int column, zrgui::CellData& data)
{
    ZRMutexLocker locker(m_Data.getMutex());
    if (!locker.lock())
        return false;
    const UserEntity* item = itemAtRow(row);
    return item != nullptr && getItemCellData(column, *item, data);
}

// Gives a cell's text as pieces marked as link or plain. Only form fields and the description
// column have them; the dates, the type column and a text without pieces return false.
bool UserDataList::getCellTextChunks(int row, int column, zrgui::CellData& data)
{
    ZRMutexLocker locker(m_Data.getMutex());
    if (!locker.lock())
        return false;
    const UserEntity* item = itemAtRow(row);
    if (item == nullptr)
        return false;
    std::list<zrcommon::TextSegment> segments;
    if (m_bCommonFormMode) {
        const intptr_t param = getColumnParam(column);
        if (param == DATE_COLUMN)
            return false;
        const Field* field = item->getFieldByTabOrder(static_cast<int>(param));
        segments = field->getTextSegments(zrgui::MAX_CELL_CHARACTERS);
        data.image = field->checkImageValue() < 0 ? -1 : field->checkImageValue();
        data.alignment = field->alignment();
    } else if (column == 0) {
        segments = item->getTextSegments(zrgui::MAX_CELL_CHARACTERS);
    } else {
        return false;
    }
    data.chunks.clear();
    for (const zrcommon::TextSegment& segment : segments)
        data.chunks.push_back({QString::fromStdWString(segment.text), segment.isLink});
    return !data.chunks.empty();
}

bool UserDataList::getItemCellData(int column, const UserEntity& item, zrgui::CellData& data)
{
    if (m_bCommonFormMode) {
        const intptr_t param = getColumnParam(column);
        if (param != DATE_COLUMN) {
            const Field* field = item.getFieldByTabOrder(static_cast<int>(param));
            data.text = QString::fromStdWString(field->getDisplayText(zrgui::MAX_CELL_CHARACTERS));
            data.image = field->checkImageValue() < 0 ? -1 : field->checkImageValue();
            data.alignment = field->alignment();
            return true;
        }
        // The dates are found from the right end: with two field columns there are four in all, so
        // column 2 shows the creation and column 3 the modification.
        if (column == getColumnCount() - 1)
            data.text = QString::fromStdWString(item.getModificationDateText(m_sDateTimeMask));
        else if (column == getColumnCount() - 2)
            data.text = QString::fromStdWString(item.getCreationDateText(m_sDateTimeMask));
        else
            return false;
        return true;
    }
    // No more than a line shows: a huge form name in the type column was laid out whole for each paint.
    switch (column) {
    case 0: data.text = QString::fromStdWString(item.getDescription(zrgui::MAX_CELL_CHARACTERS)); break;
    case 1: data.text = zrgui::lineText(item.name); break;
    case 2: data.text = QString::fromStdWString(item.getCreationDateText(m_sDateTimeMask)); break;
    case 3: data.text = QString::fromStdWString(item.getModificationDateText(m_sDateTimeMask)); break;
    default: data.text.clear();
    }
    return true;
}

// The items passed in are not used: the rows come from the engine's result, so the call just asks
// for a new run.
void UserDataList::setItems(const std::vector<UserEntity>&)
{
    startSortFilter(1, 0);
}

void UserDataList::sortItems()
{
    startSortFilter(1, 0);
    viewport()->update();
}

int UserDataList::getItemCount()
{
    ZRMutexLocker locker(m_Data.getMutex());
    if (!locker.lock())
        return 0;
    return m_Data.getSortedItemList().getCount();
}

// Hands the model the number of rows and nothing else; the contents are fetched later through
// getCellData.
void UserDataList::fillList()
{
    const int count = getItemCount();
    getModel()->setItemCount(count);
    if (count == 0)
        viewport()->update();
}

uint32_t UserDataList::itemIdentifier(const UserEntity& item) const
{
    return static_cast<uint32_t>(item.id);
}

bool UserDataList::lessThan(const UserEntity&, const UserEntity&, int) const
{
    // The worker orders the rows; the list never sorts items of its own.
    return false;
}

// Without a query set, the list behaves as in filter mode: rows cannot be dragged, and the first
// row is selected when there is no selection to restore.
int UserDataList::getTreeMode() const
{
    return m_TreeModeQuery ? m_TreeModeQuery() : TREE_MODE_FILTER;
}

void UserDataList::closeProgressDlg()
{
    if (!m_pProgressDlg)
        return;
    // In sort/filter mode the dialog does not unregister itself, so its owner does, while the
    // handle is still valid.
    m_Data.removeListener(m_pProgressDlg->handle());
    delete m_pProgressDlg.data();
    m_pProgressDlg = nullptr;
}

void UserDataList::onFilterProgress(int percent, bool finished)
{
    // 100 percent already fills the list, but the selection waits for the finished message,
    // because restoreSelection uses up the remembered ids.
    if (finished || percent == 100) {
        closeProgressDlg();
        fillList();
        viewport()->update();
    } else if (!m_pProgressDlg && window()->isVisible()) {
        // The focus and the window's active state are noted before the dialog appears, so that
        // both can be put back after it is shown.
        QWidget* previousFocus = QApplication::focusWidget();
        const bool windowActive = window()->isActiveWindow();
        setFocus();
        m_pProgressDlg = new UpdateProgressDlg(UpdateProgressDlg::SortFilter, this, m_Data);
        m_Data.addListener(m_pProgressDlg->handle(), DATA_EVENT_ITEMS);
        // The keyboard stays with the main window, so keys typed during the run still reach the list and the
        // window's accelerators, and nothing is left without focus when the dialog goes.
        m_pProgressDlg->setAttribute(Qt::WA_ShowWithoutActivating);
        m_pProgressDlg->show();
        // Centres the dialog on the main window once its size is settled: for a centre of (800,
        // 500) and a dialog of 300 by 100, whose own centre is (149, 49), the corner goes to (651,
        // 451).
        m_pProgressDlg->move(window()->geometry().center() - m_pProgressDlg->rect().center());
        if (windowActive)
            window()->activateWindow();
        if (previousFocus != nullptr)
            previousFocus->setFocus();
    }
    if (finished)
        restoreSelection();
}

// Selects the remembered items wherever the new order has put them, then makes the first of them
// current and scrolls to it. Needs the rows that fillList has set.
void UserDataList::restoreSelection()
{
    clearSelection();
    QItemSelection selection;
    int first = -1;
    if (getRowCount() > 0 && !m_RememberedIds.empty()) {
        const std::unordered_set<int> remembered(m_RememberedIds.begin(), m_RememberedIds.end());
        const int lastColumn = std::max(getColumnCount() - 1, 0);
        ZRMutexLocker locker(m_Data.getMutex());
        if (locker.lock()) {
            const std::vector<int>& index = m_Data.getSortedItemList().getIndex();
            // The result may no longer have as many rows as the list was filled with, so the
            // smaller number bounds the loop.
            const int rows = std::min(getRowCount(), static_cast<int>(index.size()));
            int rangeStart = -1;
            // Neighbouring rows are joined into ranges. For ids 5, 8, 9, 2, 7 with 8, 9 and 7
            // remembered, the ranges are rows 1 to 2 and row 4. The extra turn at row == rows
            // reads no id and closes a range that reaches the end.
            for (int row = 0; row <= rows; ++row) {
                const bool selected = row < rows && remembered.count(index[row]) != 0;
                if (selected && rangeStart < 0)
                    rangeStart = row;
                if (!selected && rangeStart >= 0) {
                    selection.select(getModel()->index(rangeStart, 0), getModel()->index(row - 1, lastColumn));
                    if (first < 0)
                        first = rangeStart;
                    rangeStart = -1;
                }
            }
        }
    }
    m_RememberedIds.clear();
    if (first >= 0) {
        // One call for the whole selection, so listeners hear of one change rather than one for
        // each range.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current row without reducing the selection to it.
        selectionModel()->setCurrentIndex(getModel()->index(first, 0), QItemSelectionModel::NoUpdate);
        scrollTo(getModel()->index(first, 0));
    } else if (getRowCount() > 0 && getTreeMode() != TREE_MODE_ASSIGN) {
        selectRow(0, true);
    }
    // Sent after the selection is settled, and for an empty list too.
    emit listFilled();
}

// Refills one menu that the list keeps, so the pointer returned stays the list's own and its
// actions last until the next call. Each action carries its command id as data, which
// mousePressEvent passes on to onContextMenuCommand.
QMenu* UserDataList::buildContextMenu()
{
    const int selected = static_cast<int>(getSelectedRows().size());
    if (!m_pContextMenu)
        m_pContextMenu = std::make_unique<QMenu>(this);
    m_pContextMenu->clear();
    auto add = [this](const char* text, unsigned id, bool enabled) {
        QAction* action = m_pContextMenu->addAction(QString::fromLatin1(text));
        action->setData(id);
        action->setEnabled(enabled);
    };
    add("Delete", ID_DELETE, selected > 0);
    add("Edit", ID_EDIT, selected == 1);
    m_pContextMenu->addSeparator();
    add("Open visible links", ID_OPEN_VISIBLE_LINKS, true);
    add("Open all links", ID_OPEN_ALL_LINKS, true);
    m_pContextMenu->addSeparator();
    add("Write e-mails to visible", ID_MAIL_VISIBLE, true);
    add("Write e-mail to all", ID_MAIL_ALL, true);
    return m_pContextMenu.get();
}

// Links and mails are handled here on the selected ids, with a message when nothing was found.
// Delete and edit go to m_CommandSink and do nothing when none is set.
void UserDataList::onContextMenuCommand(unsigned command)
{
    switch (command) {
    case ID_OPEN_ALL_LINKS:
    case ID_OPEN_VISIBLE_LINKS:
        if (m_Data.openLinksOfItems(getSelectedItemIds(), command == ID_OPEN_VISIBLE_LINKS) == 0)
            showInformation(this, QStringLiteral("No links found in selected items."));
        break;
    case ID_MAIL_ALL:
    case ID_MAIL_VISIBLE:
        if (m_Data.mailToItems(getSelectedItemIds(), command == ID_MAIL_VISIBLE) == 0)
            showInformation(this, QStringLiteral("No e-mails found in selected items."));
        break;
    case ID_DELETE:
    case ID_EDIT:
        if (m_CommandSink)
            m_CommandSink(command);
        break;
    default:
        break;
    }
}

void UserDataList::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, so the test below sees the selection as the click
    // has left it.
    ZRSortedListTempl<UserEntity>::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return;
    QAction* chosen = buildContextMenu()->exec(viewport()->mapToGlobal(event->position().toPoint()));
    if (chosen != nullptr)
        onContextMenuCommand(chosen->data().toUInt());
}

void UserDataList::startDrag(Qt::DropActions)
{
    // Dragging items gives them categories, so it starts only while the tree is in assign mode.
    if (getTreeMode() != TREE_MODE_ASSIGN)
        return;
    const std::list<int> ids = getSelectedItemIds();
    if (ids.empty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new UserItemsMimeData(ids));
    // What the drag does is up to the drop: nothing leaves the list.
    drag->exec(Qt::CopyAction);
}

LRESULT UserDataList::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_APP_ITEM_CHANGED:
    case WM_APP_ITEMS_CHANGED:
    case WM_APP_PROPERTIES_CHANGED:
        refresh();
        return 1;
    case WM_APP_FILTER_PROGRESS:
        onFilterProgress(static_cast<int>(wParam), lParam == 1);
        return 1;
    case WM_APP_MAIN_WINDOW_SHOWN:
        // The dialog is a window of its own, so it has to be hidden and shown along with the main
        // window.
        if (m_pProgressDlg)
            m_pProgressDlg->setVisible(wParam == 1);
        return 1;
    default:
        return 0;
    }
}

} // namespace preview_mode
