/*
 * Hosts the category tree and ties it to the search criteria, the item list and the open item. The
 * tree's mode decides both where its check marks come from, in refreshChecks, and where a user's
 * check goes, in onCategoryChecked. Changes made elsewhere arrive as window messages and lead back
 * to refreshChecks. The kept item holds nothing but a category mask, and the mode left by showItem
 * is what restoreTreeMode returns to.
 */
#include "preview_mode/ItemTypesView.h"

#include "common/ZRMutex.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/UserDataSet.h"
#include "platform/WindowMessages.h"
#include "dataview/AutosavePause.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/PreviewHost.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace preview_mode {

using namespace zrplatform;

ItemTypesView::ItemTypesView(dataengine::Data& data, PreviewHost& host, QWidget* parent)
    : QWidget(parent), m_Data(data), m_Host(host), m_pTree(new CatsTreeCtrl(data, this))
{
    m_pTree->init();
    // Checks made on the nodes come back to this view's handleMessage as WM_APP_CATEGORY_CHECKED.
    m_pTree->setCheckReceiver(handle());
    // The query is evaluated at each call, so it gives false until setListView has supplied the
    // list view.
    m_pTree->setFormShownQuery([this] { return isFormVisible(); });
    m_pTree->installEventFilter(this);
    m_pTree->setMode(TREE_MODE_FILTER);
    m_pTree->reload();
    m_Data.addListener(handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_ITEMS);
    m_Host.addSettingsListener(handle());
}

// The handle is taken off both listener lists, so that neither keeps sending to a view that is
// gone.
ItemTypesView::~ItemTypesView()
{
    m_Data.removeListener(handle());
    m_Host.removeSettingsListener(handle());
}

void ItemTypesView::setListView(ListSearchView* listView)
{
    m_pListView = listView;
}

bool ItemTypesView::isFormVisible() const
{
    return m_pListView != nullptr && m_pListView->isFormShown();
}

int ItemTypesView::getTreeMode() const
{
    return m_pTree->getMode();
}

int ItemTypesView::setTreeMode(int mode)
{
    const int previous = m_pTree->setMode(mode);
    // The previous mode is passed on because leaving item mode also has to undo the expansion that
    // mode made.
    refreshChecks(previous);
    return previous;
}

void ItemTypesView::restoreExpansion()
{
    // The tree's own expanding never reaches the categories.
    m_pTree->collapseAll(true);
    m_pTree->expandAll(false);
}

void ItemTypesView::refreshChecks(int previousMode)
{
    switch (m_pTree->getMode()) {
    case TREE_MODE_ITEM:
        // Everything is collapsed first, so that only the paths to the item's categories end up
        // open.
        m_pTree->collapseAll(true);
        m_pTree->setChecks(m_Item.cats_mask, true);
        break;
    case TREE_MODE_FILTER:
        if (previousMode == TREE_MODE_ITEM)
            restoreExpansion();
        m_pTree->setChecks(m_Data.getSearchData().cats_mask, false);
        break;
    case TREE_MODE_ASSIGN:
        if (previousMode == TREE_MODE_ITEM)
            restoreExpansion();
        // Without a list view the mask is empty and the tree shows no checks.
        m_pTree->setChecks(m_pListView != nullptr ? m_pListView->getSelectionCategories() : zrcommon::ZRBitMask(),
                           false);
        break;
    default:
        break;
    }
}

void ItemTypesView::showItem(const dataengine::Entity& item)
{
    // Only the categories are kept: a copy of the fields would hold a large note once more.
    m_Item = dataengine::Entity();
    m_Item.cats_mask = item.cats_mask;
    const int previous = m_pTree->setMode(TREE_MODE_ITEM);
    refreshChecks(previous);
    // Saved only now, but taken from setMode before the tree switched to item mode.
    m_nSavedMode = previous;
}

void ItemTypesView::restoreTreeMode()
{
    const int previous = m_pTree->setMode(m_nSavedMode);
    refreshChecks(previous);
}

void ItemTypesView::checkAll(bool all)
{
    m_pTree->checkAll(all);
}

void ItemTypesView::moveCategory(bool up)
{
    m_pTree->moveSelected(up);
}

zrcommon::ZRBitMask ItemTypesView::getCheckedMask() const
{
    return m_pTree->getCheckedMask();
}

void ItemTypesView::enableTree(bool enable)
{
    // The marks are cleared before disabling, so a disabled tree shows no stale checks. Enabling
    // does not bring them back; that takes a refresh.
    if (!enable)
        m_pTree->setChecks(zrcommon::ZRBitMask(), false);
    m_pTree->setEnabled(enable);
}

void ItemTypesView::onCategoryChecked(const zrcommon::ZRBitMask& mask, bool checked)
{
    // A visible form comes before any mode: neither the search criteria nor the selected items
    // change while it is shown.
    if (isFormVisible()) {
        // The form takes the check; the kept item follows it, so a refresh shows the item's categories.
        if (checked)
            m_Item.addCategories(mask);
        else
            m_Item.removeCategories(mask);
        return;
    }
    if (m_pTree->getMode() == TREE_MODE_FILTER) {
        const dataengine::SearchData current = m_Data.getSearchData();
        dataengine::SearchData criteria = current;
        // With this setting on, a category change drops all other criteria. If the search holds a
        // text and category A, checking B leaves A and B and no text; with it off, the text stays.
        if (dataengine::getSettings().reset_search_from_when_cats_changed) {
            criteria = dataengine::SearchData();
            criteria.cats_mask = current.cats_mask;
        }
        if (checked)
            criteria.addCategories(mask);
        else
            criteria.removeCategories(mask);
        const dataview::AutosavePause pause(m_Data);
        // This view's handle goes along as the origin of the change; handleMessage skips search
        // changes that carry it.
        m_Data.setSearchData(criteria, handle());
        return;
    }
    if (m_pTree->getMode() != TREE_MODE_ASSIGN || m_pListView == nullptr)
        return;
    // The selected items are copied and the copies changed, then saved in one call. The list's own
    // items are not altered here, and an empty selection saves nothing.
    std::list<dataengine::UserEntity> changed;
    m_pListView->getList()->forEachSelectedItem([&](dataengine::UserEntity& item) {
        changed.push_back(item);
        if (checked)
            changed.back().addCategories(mask);
        else
            changed.back().removeCategories(mask);
    });
    if (!changed.empty())
        m_Data.saveUserItems(changed, handle());
}

LRESULT ItemTypesView::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_APP_CATEGORY_CHECKED:
        // A null mask is ignored. The string belongs to the sending node and is copied into a bit
        // mask at once; lParam is 1 for checked and 0 for unchecked.
        if (const auto* mask = reinterpret_cast<const std::wstring*>(wParam))
            onCategoryChecked(zrcommon::ZRBitMask(*mask), lParam == 1);
        return 0;
    case WM_APP_ITEM_CHANGED:
    case WM_APP_ITEMS_CHANGED:
        refreshChecks(0);
        return 1;
    case WM_APP_SEARCH_CHANGED:
    case WM_APP_PROPERTIES_CHANGED:
        // Reacts only to a change that names another window as its origin, and only in filter
        // mode, where the marks mirror the search criteria.
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) != handle() && m_pTree->getMode() == TREE_MODE_FILTER)
            refreshChecks(0);
        return 1;
    case WM_APP_LIST_SELECTION_CHANGED:
        // The selection determines the marks in assign mode alone.
        if (m_pTree->getMode() == TREE_MODE_ASSIGN)
            refreshChecks(0);
        return 1;
    case WM_APP_SETTINGS_CHANGED: {
        const int mode = m_pTree->getMode();
        // Setting the current mode again returns that same mode, so outside item mode the marks
        // are renewed without touching the expansion.
        refreshChecks(m_pTree->setMode(mode));
        return 1;
    }
    default:
        return 0;
    }
}

bool ItemTypesView::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed in the tree go to the item list, but for Space and the arrows, and never reach the main
    // window's accelerators.
    if (watched == m_pTree && !m_pTree->isEditingLabel() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Space:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Left unfiltered, these keys let the tree move its selection and toggle checks
            // itself.
            return false;
        default:
            break;
        }
        // Qt asks with ShortcutOverride before it tries shortcuts. Accepting it makes the key
        // arrive as an ordinary KeyPress, which comes through here again and is then forwarded.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // A new event is posted because Qt owns and deletes posted events, while the one being
        // filtered belongs to its sender. Without a list the key is still swallowed.
        if (m_pListView != nullptr)
            QCoreApplication::postEvent(m_pListView->getList(),
                                        new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(), key->text()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ItemTypesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the tree, so it is stretched over the whole view by hand.
    m_pTree->setGeometry(rect());
}

} // namespace preview_mode
