/*
 * Joins the list pane and the tree pane in a splitter and decides what their commands do. Toolbar
 * and list commands come in through executeCommand, which asks onUpdateCommand whether the id is
 * enabled and then runs onCommand; a timer uses the same onUpdateCommand to refresh the buttons
 * and the tree. Stored items are opened through a posted WM_APP_EDIT_ITEM that leads to
 * onEditUserEntity. A double click stops the sort/filter worker first, so closing the item, or
 * having it refused by the form, ends in finishStoppedRun, which gets the list going again.
 */
#include "preview_mode/ListTreeSplitter.h"

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "common/ZRLog.h"
#include "common/ZRMutex.h"
#include "dataengine/Alarm.h"
#include "dataengine/Categories.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/FileFieldValue.h"
#include "dataengine/ProductNames.h"
#include "dataview/DataDialog.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "dataview/AutosavePause.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/EntityListDlg.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"
#include "zrgui/ZRFocusGuard.h"
#include "zrgui/ZRMessageBox.h"
#include "zrgui/ZRSplitterWnd.h"
#include "zrgui/ZRWaitCursor.h"

#include <QApplication>
#include <QMessageBox>
#include <QResizeEvent>

#include <utility>

namespace preview_mode {

using namespace zrplatform;

namespace {
constexpr int LOG_VIEWS = 10004;
// How often the toolbar buttons follow the command states, as an idle update would.
constexpr int UPDATE_UI_MS = 100;

QString productName()
{
    return QString::fromStdWString(dataengine::getProductName());
}

} // namespace

// Both panes must exist before setTreePane and setListView link them. Selection changes refresh
// the commands at once; the timer catches states that change without a signal here, such as the
// end of a file load in the form.
ListTreeSplitter::ListTreeSplitter(dataengine::Data& data, PreviewHost& host, QWidget* parent)
    : ModeView(parent), m_Data(data), m_pSplitter(new zrgui::ZRSplitterWnd(Qt::Horizontal, this)),
      m_pLeft(new ListSearchView(data, host, m_pSplitter)), m_pRight(new ItemTypesView(data, host, m_pSplitter))
{
    m_pSplitter->addWidget(m_pLeft);
    m_pSplitter->addWidget(m_pRight);
    // The left pane takes what the window gains; the right column keeps its width.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setChildrenCollapsible(false);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, [this] { m_nRightColumnWidth = m_pRight->width(); });
    m_pLeft->setTreePane(m_pRight);
    m_pRight->setListView(m_pLeft);
    m_pLeft->setSplitterWindow(handle());
    m_pLeft->setCommandSink([this](unsigned id) { executeCommand(id); });
    connect(m_pLeft->getList()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateCommandUI(); });
    connect(&m_UpdateTimer, &QTimer::timeout, this, [this] { updateCommandUI(); });
    m_UpdateTimer.start(UPDATE_UI_MS);
}

// The worker is ended while the panes still exist, since the base class destroys them after this
// body. The timer is stopped first, so that no command update runs during the teardown.
ListTreeSplitter::~ListTreeSplitter()
{
    m_UpdateTimer.stop();
    m_pFocusGuard.reset();
    m_Data.getSortFilterThread().terminate(true, true);
}

// Gives the tree column its remembered width back: with a width of 1000, a column of 300 and a
// handle of 5, the list gets 695. For an empty size, or a window no wider than the column, the
// sizes are left to the splitter and the remembered width is kept for later.
void ListTreeSplitter::resizeEvent(QResizeEvent* event)
{
    ModeView::resizeEvent(event);
    m_pSplitter->setGeometry(rect());
    const int width = event->size().width();
    if (width > 0 && event->size().height() > 0 && m_nRightColumnWidth < width)
        m_pSplitter->setSizes({width - m_nRightColumnWidth - m_pSplitter->handleWidth(), m_nRightColumnWidth});
}

bool ListTreeSplitter::isFormShown() const
{
    return m_pLeft->isFormShown();
}

void ListTreeSplitter::sendToDescendants(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* window = dynamic_cast<MessageWindow*>(widget))
            sendMessage(window->handle(), message, wParam, lParam);
    }
}

// An id that onUpdateCommand does not know still goes on to onCommand; a known one that is
// disabled stops here.
void ListTreeSplitter::executeCommand(unsigned id)
{
    CommandState state;
    if (onUpdateCommand(id, state) && !state.enabled)
        return;
    onCommand(id);
}

void ListTreeSplitter::updateCommandUI()
{
    CommandState treeState;
    // Asked for its side effect, which enables or disables the tree; the state itself is thrown
    // away.
    onUpdateCommand(ID_ALL, treeState);
    m_pLeft->updateToolBar([this](unsigned id, bool& checked) {
        CommandState state;
        state.checked = checked;
        onUpdateCommand(id, state);
        checked = state.checked;
        return state.enabled;
    });
}

// Returns whether the id is known and puts the answer in state. Save is known, but its state stays
// as the caller passed it.
bool ListTreeSplitter::onUpdateCommand(UINT id, CommandState& state)
{
    const int selected = static_cast<int>(m_pLeft->getList()->getSelectedRows().size());
    const int mode = m_pRight->getTreeMode();
    switch (id) {
    case ID_NEW:
    case ID_SEARCH:
    case ID_EXIT:
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
        state.enabled = true;
        return true;
    case ID_EDIT:
        state.enabled = selected == 1;
        return true;
    case ID_DELETE:
        state.enabled = selected >= 1;
        return true;
    case ID_FILTER:
    case ID_ASSIGN:
        state.enabled = true;
        state.checked = static_cast<int>(id) == mode;
        return true;
    case ID_ALL: {
        state.enabled = mode == TREE_MODE_FILTER;
        // The tree follows the list's selection in assign mode.
        const bool treeEnabled = mode != TREE_MODE_ASSIGN || selected > 0;
        // Disabling the tree clears its check marks, so enableTree is called when the state
        // changes and not on each timer tick. In assign mode the tree is off with 0 rows selected
        // and comes on with the first one.
        if (treeEnabled != m_pRight->getTree()->isEnabled())
            m_pRight->enableTree(treeEnabled);
        return true;
    }
    case ID_NONE:
        state.enabled = mode == TREE_MODE_FILTER;
        return true;
    case ID_RESET:
        state.enabled = isFormShown() || mode == TREE_MODE_FILTER;
        return true;
    case ID_DECRYPT_FILES: {
        const dataview::DataDialog* form = m_pLeft->getForm();
        state.enabled = isFormShown() && form->countUserFieldsOfType(dataengine::TYPE_FILE) > 0 &&
                        !form->isLoadingFiles();
        return true;
    }
    case ID_SAVE:
        return true;
    default:
        return false;
    }
}

void ListTreeSplitter::setTreeMode(int mode)
{
    m_pLeft->setTreeModeButton(mode);
    m_pRight->setTreeMode(mode);
}

bool ListTreeSplitter::onCommand(UINT id)
{
    const bool formShown = isFormShown();
    switch (id) {
    case ID_NEW: {
        dataengine::Entity item;
        if (!formShown && createNewItem(item))
            m_pLeft->showItem(std::move(item));
        return true;
    }
    case ID_EDIT:
        if (!formShown) {
            const std::list<int> ids = m_pLeft->getList()->getSelectedItemIds();
            // Posted, like the double click in the list, so both ways of opening meet in
            // WM_APP_EDIT_ITEM, which drops the request if a form is open by then.
            if (!ids.empty())
                postMessage(handle(), WM_APP_EDIT_ITEM, static_cast<WPARAM>(ids.front()), 0);
        }
        return true;
    case ID_DELETE:
        if (!formShown)
            deleteSelectedItems();
        return true;
    case ID_FILTER:
        if (!formShown) {
            setTreeMode(TREE_MODE_FILTER);
            m_pLeft->refreshList(0);
        }
        return true;
    case ID_ASSIGN:
        if (!formShown)
            setTreeMode(TREE_MODE_ASSIGN);
        return true;
    case ID_ALL:
    case ID_NONE:
        if (!formShown && m_pRight->getTreeMode() == TREE_MODE_FILTER)
            m_pRight->checkAll(id == ID_ALL);
        return true;
    case ID_SEARCH:
        m_pLeft->getSearchPanel()->runSearch(0);
        return true;
    case ID_RESET:
        if (formShown)
            closeOpenItem();
        else
            m_pLeft->getSearchPanel()->reset();
        return true;
    case ID_EXIT:
        closeOpenItem();
        return true;
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
        m_pRight->moveCategory(id == ID_MOVE_UP);
        return true;
    case ID_DECRYPT_FILES:
        if (formShown)
            m_pLeft->getForm()->decryptFiles();
        return true;
    case ID_SAVE:
        return true;
    default:
        return false;
    }
}

// Leaves item untouched and returns false when there are no forms or the user cancels the choice.
// A single form is taken without asking.
bool ListTreeSplitter::createNewItem(dataengine::Entity& item)
{
    const std::vector<dataengine::Entity> forms = m_Data.getEntityDefs();
    if (forms.empty()) {
        QMessageBox::information(this, productName(),
                                 QStringLiteral("There are no forms defined for this database.\nPlease switch to "
                                                "the design mode and create a form first."));
        return false;
    }
    dataengine::Entity form = forms.front();
    if (forms.size() > 1) {
        // commonForm stays -1 if the lock fails, and the dialog then starts with what getEntityDef
        // gives for -1. The inner block ends before the dialog runs, so the locker does not hold
        // the data mutex while the user chooses.
        int commonForm = -1;
        {
            const dataengine::SearchData criteria = m_Data.getSearchData();
            ZRMutexLocker locker(m_Data.getMutex());
            if (locker.lock())
                m_Data.getSerializator().getCategories().getCommonFormId(criteria.cats_mask, commonForm);
        }
        EntityListDlg dialog(m_Data, this);
        dialog.setChosen(m_Data.getEntityDef(commonForm));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        form = dialog.getChosen();
    }
    item = form;
    item.setNew();
    for (auto& [orderId, field] : item.fields) {
        if (field.type() == dataengine::TYPE_ALARM)
            field.setValue(dataengine::Alarm().toString(), true);
        else if (field.type() == dataengine::TYPE_FILE)
        {
            dataengine::FileFieldValue empty;
            empty.clear();
            field.setValue(empty.toString(), false);
        }
    }
    item.default_cats_mask = m_Data.getEntityDef(form.defid).default_cats_mask;
    return true;
}

void ListTreeSplitter::deleteSelectedItems()
{
    const zrgui::ZRFocusGuard focus(this);
    const std::list<int> ids = m_pLeft->getList()->getSelectedItemIds();
    if (ids.empty())
        return;
    const QString question = QStringLiteral("Do you want to delete %1 item(s)?").arg(ids.size());
    if (QMessageBox::question(this, productName(), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    {
        // The nested blocks set the lifetimes: the wait cursor is gone before the failure message
        // appears, while the autosave pause lasts through that message and ends before the list is
        // refreshed.
        const dataview::AutosavePause pause(m_Data);
        std::wstring failure;
        {
            const zrgui::ZRWaitCursor wait;
            try {
                for (int id : ids)
                    m_Data.removeUserItem(id);
            } catch (const zrcommon::ZRException& error) {
                failure = error.message;
            }
        }
        // A failed removal ends the command; the items removed before it stay removed.
        if (!failure.empty())
            zrgui::showMessageBox(this, QMessageBox::Critical, productName(), QString::fromStdWString(failure));
    }
    // This runs after a failure too: with ids 4, 7 and 9 and a failure at 7, item 4 is gone and 9
    // was not tried, so the list still has to change.
    m_pLeft->refreshList(2);
}

// The log line stands before the move, after which item can no longer be relied on. If the form
// refuses the item, no closing will follow, so the stopped run is picked up here.
void ListTreeSplitter::onEditUserEntity(int id)
{
    dataengine::Entity item = m_Data.getUserItem(id);
    ZRLogPrint(LOG_VIEWS, "{ListTreeSplitter::onEditUserEntity} Entity name: %s, ID: %d, DefID: %d",
               zrcommon::toUTF8(item.name).c_str(), item.id, item.defid);
    if (!m_pLeft->showItem(std::move(item)))
        finishStoppedRun();
}

bool ListTreeSplitter::closeOpenItem()
{
    if (m_pLeft->closeItem() == QMessageBox::Cancel)
        return false;
    finishStoppedRun();
    return true;
}

// Opening by double click can kill a running sort/filter pass and leave the list unfinished. The
// list pane answers WM_APP_VIEW_ACTIVATED with refreshList(0), which begins a new pass.
void ListTreeSplitter::finishStoppedRun()
{
    if (m_Data.getSortFilterThread().wasKilled())
        sendToDescendants(WM_APP_VIEW_ACTIVATED, 0, 0);
}

LRESULT ListTreeSplitter::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_APP_GET_MODE:
        if (auto* mode = reinterpret_cast<int*>(wParam))
            *mode = MODE_PREVIEW;
        return 1;
    case WM_APP_QUERY_CLOSE_VIEW:
        return closeOpenItem() ? 1 : 0;
    case WM_APP_SAVE_VIEW:
    case WM_APP_IS_FORM_SHOWN:
        return sendMessage(m_pLeft->handle(), message, wParam, lParam);
    case WM_APP_RUN_SEARCH:
        sendMessage(m_pLeft->handle(), message, wParam, lParam);
        return 1;
    case WM_APP_GET_TREE_MODE:
        if (auto* mode = reinterpret_cast<int*>(wParam))
            *mode = m_pRight->getTreeMode();
        return 1;
    // As in WM_ACTIVATE, the low word of wParam is 0 when activation is lost: 0x10000 creates the
    // guard, 0x10001 ends it. The guard thus spans the time the frame is inactive; a hidden view
    // ignores the message.
    case WM_APP_FRAME_ACTIVATED:
        if (isVisible()) {
            if ((wParam & 0xFFFF) == 0)
                m_pFocusGuard = std::make_unique<zrgui::ZRFocusGuard>(this);
            else
                m_pFocusGuard.reset();
        }
        return 1;
    case WM_APP_CATEGORY_CHECKED:
        // The selection is remembered before the broadcast, because a receiver may rebuild the
        // list in answer to it.
        m_pLeft->rememberSelection();
        sendToDescendants(message, wParam, lParam);
        // The form window takes the open item's categories.
        sendMessage(m_pLeft->getForm()->handle(), message, wParam, lParam);
        return 1;
    case WM_APP_EDIT_ITEM:
        // A second request queued before the first was handled finds the form open and is dropped,
        // so it cannot replace an item with unsaved changes.
        if (!isFormShown())
            onEditUserEntity(static_cast<int>(wParam));
        return 1;
    default:
        return 0;
    }
}

} // namespace preview_mode
