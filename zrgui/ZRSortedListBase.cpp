/*
 * Runs a list view whose rows are ordered elsewhere: a header click updates the header's sort
 * mark, stores it and calls refresh(), which derived classes fill in. Painting comes in through
 * getCellForDrawing(), which takes own rows from the model and owner data from the virtual cell
 * functions. Mouse and key events go through handleURLs(), which sets the link flag, and then
 * handleCursor(), which reads it. Stored widths and sort state are addressed by application key
 * and window title, so set the profile, the title and the columns before calling the restore
 * functions.
 */
#include "zrgui/ZRSortedListBase.h"

#include "common/PatternFinders.h"
#include "common/ZRRegistry.h"
#include "platform/ProfileStore.h"
#include "zrgui/ZRChunkLayout.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRSortedListDelegate.h"
#include "zrgui/ZRSortedListHeader.h"
#include "zrgui/ZRSortedListModel.h"
#include "zrgui/ZRUrlOpener.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>

#include <list>

namespace zrgui {

namespace {
constexpr unsigned LINK_CURSOR = 2011;
// The delegate reserves the same width for a cell's image; if the two differ, urlTest() looks for
// links beside the drawn text.
constexpr int IMAGE_WIDTH = 16;

// The number is the zero-based column index, so the first column is stored as "Column 0".
std::wstring columnValueName(int column)
{
    return L"Column " + std::to_wstring(column);
}
} // namespace

// The application key is built once, here, so the organization and application names must be set
// on QCoreApplication before a list is created; setProfile() replaces it later. The two normal
// colours are likewise copied from the palette now and do not follow a later palette change.
ZRSortedListBase::ZRSortedListBase(bool ownerData, QWidget* parent)
    : QTreeView(parent), m_pHeader(new ZRSortedListHeader(this)), m_pModel(new ZRSortedListModel(*this, ownerData)),
      m_pProfile(&zrplatform::ProfileStore::currentUser()),
      m_sApplicationKey(L"Software\\" + QCoreApplication::organizationName().toStdWString() + L"\\" +
                        QCoreApplication::applicationName().toStdWString()),
      m_NormalTextColor(palette().color(QPalette::Active, QPalette::Text)),
      m_NormalBackgroundColor(palette().color(QPalette::Active, QPalette::Base))
{
    setHeader(m_pHeader);
    setModel(m_pModel);
    setItemDelegate(new ZRSortedListDelegate(*this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // The view never sorts; turning its sorting off also makes the header unclickable, so clicks come back.
    setSortingEnabled(false);
    m_pHeader->setSectionsClickable(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change over links.
    setMouseTracking(true);
    connect(m_pHeader, &QHeaderView::sectionClicked, this, &ZRSortedListBase::onColumnClick);
    connect(m_pHeader, &ZRSortedListHeader::endTrack, this, [this] {
        saveColumnWidths();
        viewport()->update();
    });
}

ZRSortedListBase::~ZRSortedListBase() = default;

bool ZRSortedListBase::isOwnerData() const
{
    return m_pModel->isOwnerData();
}

// Only the store's address is kept, so the store must outlive the list. Nothing is read again
// here; call the restore functions afterwards.
void ZRSortedListBase::setProfile(zrplatform::ProfileStore& profile, const std::wstring& applicationKey)
{
    m_pProfile = &profile;
    m_sApplicationKey = applicationKey;
}

// Built anew on each call: with the key "Software\A\B" and the title "Files" it gives
// "Software\A\B\Files". A new title therefore moves later reads and writes to another section, and
// lists with the same key and title share one.
std::wstring ZRSortedListBase::getProfileSection() const
{
    return m_sApplicationKey + L"\\" + windowTitle().toStdWString();
}

int ZRSortedListBase::insertColumn(int index, const QString& title, int format, int width, intptr_t param)
{
    const int inserted = m_pModel->insertColumn(index, title, format, param);
    // The width goes to the index the model returned, not to the one asked for.
    m_pHeader->resizeSection(inserted, width);
    return inserted;
}

bool ZRSortedListBase::deleteColumn(int index)
{
    return m_pModel->deleteColumn(index);
}

int ZRSortedListBase::getColumnCount() const
{
    return m_pModel->columnCount();
}

intptr_t ZRSortedListBase::getColumnParam(int column) const
{
    return m_pModel->getColumnParam(column);
}

int ZRSortedListBase::getColumnWidth(int column) const
{
    return m_pHeader->sectionSize(column);
}

void ZRSortedListBase::setColumnWidth(int column, int width)
{
    m_pHeader->resizeSection(column, width);
}

int ZRSortedListBase::getRowCount() const
{
    return m_pModel->rowCount();
}

uint32_t ZRSortedListBase::getItemIdentifier(int row) const
{
    return isOwnerData() ? 0xFFFFFFFFu : m_pModel->getItemData(row);
}

// Selection ranges come in no set order and may cover the same row more than once. Ranges 5-6, 2-3
// and 5-5 give 5, 6, 2, 3, 5, which sorting and removing duplicates turn into 2, 3, 5, 6.
std::vector<int> ZRSortedListBase::getSelectedRows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ZRSortedListBase::clearSelection()
{
    selectionModel()->clearSelection();
}

// Adds the row to the selection; call clearSelection() first to have it selected alone. A row
// outside the model is ignored. With focus the row also becomes the current one, from which
// keyboard movement continues.
void ZRSortedListBase::selectRow(int row, bool focus)
{
    const QModelIndex index = m_pModel->index(row, 0);
    if (!index.isValid())
        return;
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (focus)
        selectionModel()->setCurrentIndex(index, flags);
    else
        selectionModel()->select(index, flags);
}

void ZRSortedListBase::setNormalTextColor(const QColor& colour, bool redraw)
{
    m_NormalTextColor = colour;
    if (redraw)
        viewport()->update();
}

void ZRSortedListBase::setNormalBackgroundColor(const QColor& colour, bool redraw)
{
    m_NormalBackgroundColor = colour;
    // The delegate fills the cells itself; the viewport's base colour covers the space no cell
    // takes up.
    QPalette background = viewport()->palette();
    background.setColor(QPalette::Base, colour);
    viewport()->setPalette(background);
    if (redraw)
        viewport()->update();
}

QPixmap ZRSortedListBase::getSmallImage(int index) const
{
    // An index outside the images gives a null pixmap, which the delegate does not draw.
    return index >= 0 && index < static_cast<int>(m_SmallImages.size()) ? m_SmallImages[index] : QPixmap();
}

QRect ZRSortedListBase::cellRect(int row, int column) const
{
    return visualRect(m_pModel->index(row, column));
}

// On a miss the caller's rectangle is left untouched; it may be null when only the cell is wanted.
std::pair<int, int> ZRSortedListBase::hitTest(const QPoint& point, QRect* rect) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {-1, -1};
    if (rect != nullptr)
        *rect = visualRect(index);
    return {index.row(), index.column()};
}

// Lays the cell's text out again as the delegate would and looks for a link piece under the point.
// The text comes from getCellData(), whose base version leaves it empty, so links are found only
// where a derived class supplies text.
bool ZRSortedListBase::urlTest(const QPoint& point, QString* link)
{
    QRect cell;
    const auto [row, column] = hitTest(point, &cell);
    if (row < 0)
        return false;
    CellData data;
    if (!getCellData(row, column, data) || data.text.isEmpty())
        return false;
    std::list<zrcommon::TextSegment> segments;
    constexpr int webAndEmail = 3;
    if (!zrcommon::splitLinks(data.text.toStdWString(), segments, webAndEmail))
        return false;
    std::vector<CellChunk> chunks;
    for (const zrcommon::TextSegment& segment : segments)
        chunks.push_back({QString::fromStdWString(segment.text), segment.isLink});
    const QFontMetrics metrics(font());
    // The same steps as in the delegate's paint(), and they must change together. With a blank 4
    // wide the pad is 8: in a cell starting at 100 the text starts at 116, or at 132 after an
    // image.
    const int pad = getPad(metrics);
    int left = cell.left() + pad;
    if (data.image >= 0)
        left += IMAGE_WIDTH;
    const QRect textRect(QPoint(left + pad, cell.top()), QPoint(cell.right() - pad, cell.bottom()));
    const std::vector<QRect> rects = layoutChunks(chunks, metrics, textRect, resolveAlignment(data, column));
    for (size_t i = 0; i < rects.size(); ++i) {
        if (chunks[i].link && rects[i].contains(point)) {
            if (link != nullptr)
                *link = chunks[i].text;
            return true;
        }
    }
    return false;
}

// Call before handleCursor(), which shows what this leaves in the flag. Without Ctrl the flag is
// cleared at once and no text is laid out.
void ZRSortedListBase::handleURLs(const QPoint& point, bool ctrlHeld)
{
    if (!ctrlHeld) {
        m_bLinkUnderPointer = false;
        return;
    }
    if (hitTest(point, nullptr).first >= 0)
        m_bLinkUnderPointer = urlTest(point, nullptr);
}

// Asks for the keyboard's state at this moment, for callers that have no event; the handlers below
// use their event's modifiers.
bool ZRSortedListBase::activateURLs() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

int ZRSortedListBase::handleCursor()
{
    if (m_bLinkUnderPointer) {
        viewport()->setCursor(ZRResources::loadCursor(LINK_CURSOR));
        return 1;
    }
    viewport()->setCursor(Qt::ArrowCursor);
    return 0;
}

// Visits only the columns that exist, so insert them first. A missing or zero width leaves the
// column as it is.
void ZRSortedListBase::restoreStoredColumnWidths()
{
    const zrcommon::RegKeyPath key(getProfileSection());
    for (int column = 0; column < getColumnCount(); ++column) {
        int width = 0;
        if (zrcommon::regReadInt(zrcommon::RegValueName(columnValueName(column)), width, key, *m_pProfile) &&
            width != 0)
            setColumnWidth(column, width);
    }
}

void ZRSortedListBase::restoreSortInfo()
{
    const zrcommon::RegKeyPath key(getProfileSection());
    int column = -1;
    int order = 0;
    if (!zrcommon::regReadInt(zrcommon::RegValueName(L"SortCol"), column, key, *m_pProfile))
        column = -1;
    if (!zrcommon::regReadInt(zrcommon::RegValueName(L"SortOrder"), order, key, *m_pProfile))
        order = 0;
    // A stored column may no longer exist: 7 in a list of five columns becomes -1, the same as
    // nothing stored. The columns must be inserted before this check.
    if (column < 0 || column >= getColumnCount())
        column = -1;
    // Only the header is set; the rows are not put in order here.
    m_pHeader->SetSortImage(column, order);
}

void ZRSortedListBase::saveColumnWidths()
{
    const zrcommon::RegKeyPath key(getProfileSection());
    for (int column = 0; column < getColumnCount(); ++column)
        zrcommon::regWriteInt(zrcommon::RegValueName(columnValueName(column)), getColumnWidth(column), key,
                              *m_pProfile, true);
}

void ZRSortedListBase::saveSortInfo(int column, int ascending)
{
    const zrcommon::RegKeyPath key(getProfileSection());
    zrcommon::regWriteInt(zrcommon::RegValueName(L"SortCol"), column, key, *m_pProfile, true);
    zrcommon::regWriteInt(zrcommon::RegValueName(L"SortOrder"), ascending != 0 ? 1 : 0, key, *m_pProfile, true);
}

bool ZRSortedListBase::getCellData(int row, int column, CellData& data)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    data.text.clear();
    data.image = -1;
    data.alignment = CellData::Left;
    return true;
}

// Returning false makes getCellForDrawing() fall back to getCellData().
bool ZRSortedListBase::getCellTextChunks(int row, int column, CellData& data)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    data.image = -1;
    return false;
}

CellData ZRSortedListBase::getCellForDrawing(int row, int column)
{
    CellData data;
    if (!isOwnerData()) {
        data.text = m_pModel->getCellText(row, column);
        data.alignment = CellData::ColumnFormat;
        return data;
    }
    if (!getCellTextChunks(row, column, data)) {
        // Drops whatever a declined chunk request left in the record, so it cannot mix with the
        // plain text.
        data = CellData();
        getCellData(row, column, data);
    }
    return data;
}

// ColumnFormat defers to the format given to insertColumn(); another value overrides it for this
// one cell.
int ZRSortedListBase::resolveAlignment(const CellData& data, int column) const
{
    if (data.alignment != CellData::ColumnFormat)
        return data.alignment;
    return m_pModel->getColumnFormat(column);
}

int ZRSortedListBase::getPad(const QFontMetrics& metrics) const
{
    return 2 * metrics.horizontalAdvance(QLatin1Char(' '));
}

// A click on the sort column flips the order; a click on another column keeps it. Sorted by column
// 2 with order 1, a click on 2 gives order 0, and a click on 3 then sorts by 3, still with order
// 0.
void ZRSortedListBase::onColumnClick(int column)
{
    int order = m_pHeader->getSortOrder();
    if (column == m_pHeader->getSortColumn())
        order = order != 0 ? 0 : 1;
    // The header is set before refresh(), so an override can read the new column and order from
    // it.
    m_pHeader->SetSortImage(column, order);
    saveSortInfo(m_pHeader->getSortColumn(), order);
    refresh();
    viewport()->update();
}

void ZRSortedListBase::openLink(const QString& link)
{
    QString target = link;
    if (zrcommon::matchesPattern(link.toStdWString(), zrcommon::EMAIL_PATTERN, false))
        target = QStringLiteral("mailto:") + link;
    ZRUrlOpener::current().open(target);
}

void ZRSortedListBase::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    handleURLs(event->position().toPoint(), event->modifiers().testFlag(Qt::ControlModifier));
    handleCursor();
}

void ZRSortedListBase::mousePressEvent(QMouseEvent* event)
{
    QString link;
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier) &&
        urlTest(event->position().toPoint(), &link)) {
        // The base class does not see this click; in extended selection a Ctrl click would also
        // toggle the row.
        openLink(link);
        return;
    }
    QTreeView::mousePressEvent(event);
}

// Pressing Ctrl moves no mouse, so the pointer's position is asked for and the link looked up from
// here. The event's modifiers already include the key just pressed.
void ZRSortedListBase::keyPressEvent(QKeyEvent* event)
{
    QTreeView::keyPressEvent(event);
    handleURLs(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers().testFlag(Qt::ControlModifier));
    handleCursor();
}

// Letting go of Ctrl clears the link flag and brings the arrow back without a mouse move.
void ZRSortedListBase::keyReleaseEvent(QKeyEvent* event)
{
    QTreeView::keyReleaseEvent(event);
    handleURLs(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers().testFlag(Qt::ControlModifier));
    handleCursor();
}

} // namespace zrgui
