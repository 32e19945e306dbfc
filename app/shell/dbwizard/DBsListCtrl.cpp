#include "shell/dbwizard/DBsListCtrl.h"

#include "common/ZRRegistry.h"
#include "dataengine/ProductNames.h"
#include "platform/ProfileStore.h"
#include "shell/dbwizard/DBWizardData.h"
#include "zrgui/ZRGUIText.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QStackedLayout>
#include <QToolTip>
#include <QTreeView>

namespace dbwizard {

namespace {

zrcommon::RegKeyPath profileKey()
{
    return zrcommon::RegKeyPath(L"Software\\" + dataengine::getCompanyName() + L"\\" + dataengine::getProductName()
                                + L"\\DBWizard");
}

} // namespace

DBsListCtrl::DBsListCtrl(QWidget* parent) : QWidget(parent)
{
    m_pListView = new QListView(this);
    m_pTreeView = new QTreeView(this);
    m_pTreeView->setRootIsDecorated(false);
    m_pTreeView->setUniformRowHeights(true);
    m_pTreeView->setIconSize(QSize(16, 16));
    m_pTreeView->header()->setSectionsMovable(false);
    m_pTreeView->header()->setSectionsClickable(true);
    m_pListView->setModel(&m_Model);
    m_pTreeView->setModel(&m_Model);
    // One selection, whichever way the rows are shown.
    m_pTreeView->setSelectionModel(m_pListView->selectionModel());
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_pListView),
                                    static_cast<QAbstractItemView*>(m_pTreeView)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->viewport()->installEventFilter(this);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& point) { showMenu(view->viewport()->mapTo(this, point)); });
        connect(view, &QAbstractItemView::clicked, this, &DBsListCtrl::itemClicked);
        connect(view, &QAbstractItemView::doubleClicked, this, &DBsListCtrl::itemDoubleClicked);
    }
    connect(m_pTreeView->header(), &QHeaderView::sectionClicked, this, [this](int column) { onColumnClick(column); });
    m_pStack = new QStackedLayout(this);
    m_pStack->setContentsMargins(0, 0, 0, 0);
    m_pStack->addWidget(m_pListView);
    m_pStack->addWidget(m_pTreeView);
}

DBsListCtrl::~DBsListCtrl() = default;

void DBsListCtrl::init(DBWizardData* data)
{
    m_pData = data;
    m_Model.setImages({QIcon(QStringLiteral(":/fwk/icon/128.svg")), QIcon(QStringLiteral(":/fwk/icon/191.svg")),
                       QIcon(QStringLiteral(":/fwk/icon/192.svg"))});
    int view = VIEW_ICONS;
    zrcommon::regReadInt(zrcommon::RegValueName(getViewProfileName().toStdWString()), view, profileKey(),
                         zrplatform::ProfileStore::currentUser());
    setView(view);
    setInitialised();
}

void DBsListCtrl::onMenuCommand(int command, const QPoint&)
{
    if (command == VIEW_ICONS || command == VIEW_LIST || command == VIEW_DETAILS)
        setView(command);
}

void DBsListCtrl::addMenuItems(QMenu&, const QPoint&) {}

QString DBsListCtrl::getToolTipText(int, int) const
{
    return QString();
}

void DBsListCtrl::setView(int code)
{
    switch (code) {
    case VIEW_ICONS:
        m_pListView->setViewMode(QListView::IconMode);
        m_pListView->setIconSize(QSize(32, 32));
        m_pListView->setGridSize(QSize(96, 72));
        m_pListView->setWordWrap(true);
        m_pStack->setCurrentWidget(m_pListView);
        break;
    case VIEW_LIST:
        m_pListView->setViewMode(QListView::ListMode);
        m_pListView->setIconSize(QSize(16, 16));
        m_pListView->setGridSize(QSize());
        m_pListView->setWordWrap(false);
        m_pListView->setFlow(QListView::TopToBottom);
        m_pListView->setWrapping(true);
        m_pStack->setCurrentWidget(m_pListView);
        break;
    case VIEW_DETAILS:
        m_pStack->setCurrentWidget(m_pTreeView);
        break;
    default:
        return;
    }
    // Both modes of the list view are static: items are not dragged about.
    m_pListView->setMovement(QListView::Static);
    m_pListView->setResizeMode(QListView::Adjust);
    m_nView = code;
}

int DBsListCtrl::getSelectedRow() const
{
    const QModelIndexList rows = m_pListView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DBsListCtrl::selectRow(int row)
{
    const QModelIndex index = m_Model.index(row, 0);
    if (!index.isValid())
        return;
    m_pListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                              | QItemSelectionModel::Rows);
    activeView()->scrollTo(index);
}

QAbstractItemView* DBsListCtrl::activeView() const
{
    return m_nView == VIEW_DETAILS ? static_cast<QAbstractItemView*>(m_pTreeView)
                                   : static_cast<QAbstractItemView*>(m_pListView);
}

int DBsListCtrl::rowAt(const QPoint& point) const
{
    QAbstractItemView* view = activeView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, point));
    return index.isValid() ? index.row() : -1;
}

QString DBsListCtrl::toolTipAt(const QPoint& point) const
{
    QAbstractItemView* view = activeView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, point));
    if (!index.isValid())
        return QString();
    const int column = m_nView == VIEW_DETAILS ? index.column() : 0;
    QString text = getToolTipText(index.row(), column);
    if (text.isEmpty())
        text = m_Model.getText(index.row(), column);
    return text.left(TOOLTIP_LENGTH);
}

void DBsListCtrl::showMenu(const QPoint& point)
{
    QMenu menu(this);
    for (const auto& [code, text] : {std::pair{VIEW_ICONS, "Icons"}, std::pair{VIEW_LIST, "List"},
                                     std::pair{VIEW_DETAILS, "Details"}})
        menu.addAction(QString::fromLatin1(text))->setData(code);
    addMenuItems(menu, point);
    QAction* chosen = menu.exec(mapToGlobal(point));
    if (chosen == nullptr)
        return;
    const int command = chosen->data().toInt();
    if (command == VIEW_ICONS || command == VIEW_LIST || command == VIEW_DETAILS)
        zrcommon::regWriteInt(zrcommon::RegValueName(getViewProfileName().toStdWString()), command, profileKey(),
                              zrplatform::ProfileStore::currentUser(), true);
    onMenuCommand(command, point);
}

void DBsListCtrl::setColumnWidths(std::initializer_list<int> widths)
{
    int column = 0;
    for (int width : widths)
        m_pTreeView->header()->resizeSection(column++, width);
}

bool DBsListCtrl::startColumnSort(int column)
{
    m_pData->sortColumn = column;
    m_pData->sortFlag = !m_pData->sortFlag;
    return m_pData->sortFlag;
}

void DBsListCtrl::sortRows(const std::function<bool(int, int)>& less)
{
    const int selectedId = m_Model.getId(getSelectedRow());
    m_Model.sortRows(less);
    for (int row = 0; row < m_Model.rowCount(); ++row)
        if (selectedId != -1 && m_Model.getId(row) == selectedId)
            selectRow(row);
}

bool DBsListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched == activeView()->viewport()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint point = activeView()->viewport()->mapTo(this, help->pos());
        const QString text = toolTipAt(point);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), zrgui::plainToolTip(text), activeView()->viewport());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dbwizard
