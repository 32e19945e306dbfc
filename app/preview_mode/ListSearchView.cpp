/*
 * Builds a pane with two faces that share one rectangle, an item browser and an item form, and
 * switches between them. Toolbar clicks leave through the command sink and a double click through
 * a message posted to the splitter, which then calls back into showItem, closeItem or refreshList.
 * The open item's categories are read from the tree pane's check marks, so saving and the test for
 * changes need the tree to be showing that item still. Which face is up is recorded nowhere but in
 * the form's own visibility. The tree pane and the sink are set after construction and tested
 * before use.
 */
#include "preview_mode/ListSearchView.h"

#include "common/ZRMutex.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/UserDataSet.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "dataengine/ProductNames.h"
#include "dataview/DataDialog.h"
#include "dataview/TitleBar.h"
#include "platform/qt/LogFontConversion.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/PreviewHost.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"
#include "zrgui/ZRTrueColorToolBar.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace preview_mode {

using namespace zrplatform;

namespace {
constexpr unsigned ID_NEW = 32771;
constexpr unsigned ID_SEARCH = 34038;
constexpr unsigned ID_RESET = 34039;
constexpr unsigned ID_EXIT = 32774;
constexpr unsigned ID_DECRYPT_FILES = 34075;
// The toolbars' 16-pixel pictures, one per button in button order.
constexpr unsigned LIST_TOOLBAR_BITMAP = 136;
constexpr unsigned FORM_TOOLBAR_BITMAP = 144;
constexpr int TOOLBAR_IMAGE_WIDTH = 16;

struct Button {
    unsigned id;
    const char* prompt;
    const char* name;
};
// 0 stands for a separator.
const Button LIST_BUTTONS[] = {
    {ID_NEW, "Create a new item", "New"},
    {32780, "Delete selected item(s)", "Delete"},
    {33908, "Edit selected item", "Edit"},
    {0, nullptr, nullptr},
    {34036, "Filter categories", "Filter"},
    {34037, "Assign item(s) to categories", "Assign"},
    {0, nullptr, nullptr},
    {ID_SEARCH, "Start searching", "Search"},
    {ID_RESET, "Reset", "Reset"},
    {0, nullptr, nullptr},
    {138, "Activate all categories", "All"},
    {139, "Deactivate all categories", "None"},
};
// The tree mode values double as the ids of their buttons. Both must occur in LIST_BUTTONS:
// m_Actions[id] would insert a null action for a missing id, and the code here dereferences it at
// once.
const unsigned TREE_MODE_BUTTONS[] = {TREE_MODE_FILTER, TREE_MODE_ASSIGN};

QColor toQColor(const dataengine::Color& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
} // namespace

// The form, its title bar and its toolbar are hidden early, so isFormShown answers false from the
// start. The toolbars are built before applySettings, which needs the Search and Reset actions.
// The first layout is posted, so that it runs after construction.
ListSearchView::ListSearchView(dataengine::Data& data, PreviewHost& host, QWidget* parent)
    : QWidget(parent), m_Data(data), m_Host(host), m_pListToolBar(new zrgui::ZRTrueColorToolBar(this)),
      m_pSearchPanel(new SearchPanel(data, host, this)), m_pList(new UserDataList(data, this)),
      m_pFormToolBar(new zrgui::ZRTrueColorToolBar(this)), m_pTitleBar(new dataview::TitleBar(this, data)),
      m_pForm(new dataview::DataDialog(this))
{
    m_pTitleBar->setWindowTitle(QStringLiteral("TitleBar"));
    m_pForm->setWindowTitle(QStringLiteral("DynamicDialog_PreviewMode"));
    m_pForm->setMode(false, &m_Data);
    m_pForm->setThreadPool(m_Host.getThreadPool());
    m_pTitleBar->hide();
    m_pForm->hide();
    m_pFormToolBar->hide();
    m_Data.addListener(m_pForm->handle(), dataengine::DATA_EVENT_ITEMS);
    m_Host.addSettingsListener(m_pForm->handle());
    m_pSearchPanel->setViewWindow(handle());
    m_pList->create();
    m_pList->setTreeModeQuery([this] { return getTreeMode(); });
    // The sink is looked up at the moment of the call, so it may be set later; calling an empty
    // std::function would throw, hence the test.
    m_pList->setCommandSink([this](unsigned id) {
        if (m_CommandSink)
            m_CommandSink(id);
    });
    connect(m_pList, &QAbstractItemView::doubleClicked, this, [this] { onDoubleClick(); });
    connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_pTreePane != nullptr)
            postMessage(m_pTreePane->handle(), WM_APP_LIST_SELECTION_CHANGED, 0, 0);
    });
    m_Data.addListener(handle(), dataengine::DATA_EVENT_PROPERTIES);
    m_Data.addListener(m_pList->handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_ITEMS);
    m_Host.addSettingsListener(handle());
    buildListToolBar();
    buildFormToolBar();
    applySettings();
    applyListFont();
    postMessage(handle(), WM_APP_RELAYOUT, 0, 0);
}

// The child widgets are destroyed by the QWidget base after this body, so their handles can still
// be used here to end the registrations made in the constructor.
ListSearchView::~ListSearchView()
{
    m_Data.removeListener(handle());
    m_Data.removeListener(m_pList->handle());
    m_Data.removeListener(m_pForm->handle());
    m_Host.removeSettingsListener(handle());
    m_Host.removeSettingsListener(m_pForm->handle());
}

void ListSearchView::addToolBarButton(zrgui::ZRTrueColorToolBar* toolBar, unsigned id, const char* prompt,
                                      const char* name)
{
    QAction* action = toolBar->addAction(QString::fromLatin1(name));
    action->setData(id);
    action->setToolTip(QString::fromLatin1(prompt));
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_CommandSink)
            m_CommandSink(id);
    });
    m_Actions[id] = action;
}

void ListSearchView::buildListToolBar()
{
    for (const Button& button : LIST_BUTTONS) {
        if (button.id == 0)
            m_pListToolBar->addSeparator();
        else
            addToolBarButton(m_pListToolBar, button.id, button.prompt, button.name);
    }
    for (unsigned id : TREE_MODE_BUTTONS)
        m_Actions[id]->setCheckable(true);
    m_pSearchAction = m_Actions[ID_SEARCH];
    // Pictures while every button is there, so that each takes its own.
    m_pListToolBar->loadTrueColorToolBar(TOOLBAR_IMAGE_WIDTH, LIST_TOOLBAR_BITMAP, 0, 0);
    m_pListToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void ListSearchView::buildFormToolBar()
{
    // The form's Save button is left out: the main frame's Save stores the open item.
    addToolBarButton(m_pFormToolBar, ID_EXIT, "Exit", "Exit");
    addToolBarButton(m_pFormToolBar, ID_DECRYPT_FILES, "Decrypt files", "Decrypt files");
    m_pFormToolBar->loadTrueColorToolBar(TOOLBAR_IMAGE_WIDTH, FORM_TOOLBAR_BITMAP, 0, 0);
}

QAction* ListSearchView::getToolBarAction(unsigned id) const
{
    const auto found = m_Actions.find(id);
    return found != m_Actions.end() ? found->second : nullptr;
}

// With automatic search the Search button is taken off, otherwise it stands before Reset.
// removeAction leaves the action itself alive, so m_Actions and m_pSearchAction stay valid, and
// the test for presence lets this run on each settings change without moving the button again.
void ListSearchView::applySettings()
{
    const dataengine::AppSettings& settings = dataengine::getSettings();
    const bool present = m_pListToolBar->actions().contains(m_pSearchAction);
    if (settings.auto_search && present)
        m_pListToolBar->removeAction(m_pSearchAction);
    else if (!settings.auto_search && !present)
        m_pListToolBar->insertAction(m_Actions[ID_RESET], m_pSearchAction);
    m_pList->setNormalBackgroundColor(toQColor(settings.lists_color), true);
}

void ListSearchView::applyListFont()
{
    const dataengine::FontSetting font = m_Data.getProperties()->lists_font;
    if (!font.getFaceName().empty())
        m_pList->setFont(zrplatform::toQFont(font, m_pList));
}

void ListSearchView::setTreePane(ItemTypesView* treePane)
{
    m_pTreePane = treePane;
    if (treePane != nullptr)
        setTreeModeButton(treePane->getTreeMode());
}

// Since a mode value is its button's id, checking one button clears the other; a mode that is
// neither filter nor assign, such as that of an open item, clears both.
void ListSearchView::setTreeModeButton(int mode)
{
    for (unsigned id : TREE_MODE_BUTTONS)
        m_Actions[id]->setChecked(static_cast<int>(id) == mode);
}

void ListSearchView::refreshList(int hint)
{
    m_pList->startSortFilter(3, hint);
}

// Joins the masks of the selected rows: items in categories {1, 2} and {2, 5} give {1, 2, 5}. With
// no selection the mask stays as constructed.
zrcommon::ZRBitMask ListSearchView::getSelectionCategories()
{
    zrcommon::ZRBitMask mask;
    m_pList->forEachSelectedItem([&mask](dataengine::UserEntity& item) { mask |= item.cats_mask; });
    return mask;
}

zrcommon::ZRBitMask ListSearchView::getCheckedCategories() const
{
    return m_pTreePane != nullptr ? m_pTreePane->getCheckedMask() : zrcommon::ZRBitMask();
}

int ListSearchView::getTreeMode() const
{
    return m_pTreePane != nullptr ? m_pTreePane->getTreeMode() : TREE_MODE_FILTER;
}

void ListSearchView::rememberSelection()
{
    m_pList->rememberSelection();
}

// isHidden tells whether the form itself was hidden, so the answer holds even while the whole view
// is off the screen, where isVisible would be false.
bool ListSearchView::isFormShown() const
{
    return !m_pForm->isHidden();
}

void ListSearchView::setFaceShown(bool form)
{
    setUpdatesEnabled(false);
    m_pSearchPanel->setVisible(!form);
    m_pList->setVisible(!form);
    m_pListToolBar->setVisible(!form);
    m_pFormToolBar->setVisible(form);
    m_pTitleBar->setVisible(form);
    m_pForm->setVisible(form);
    // This comes last for two reasons: it reads the visibility set above, and it turns updates on
    // again itself, so a change made after it could be painted halfway through the switch.
    layoutFaces();
    setUpdatesEnabled(true);
}

bool ListSearchView::showItem(dataengine::Entity item)
{
    // Refused: an item of 100,000 fields kept the window from opening for many minutes, in gigabytes.
    if (!dataview::DataDialog::canShowItem(item)) {
        QMessageBox::information(
            this, QString::fromStdWString(dataengine::getProductName()),
            QStringLiteral("This item has more than %1 fields and cannot be opened.\nPlease switch to the design "
                           "mode and remove fields from its form.")
                .arg(dataview::DataDialog::MAX_ITEM_FIELDS));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The item moves into the form: a copy kept here as well would hold a large note once more.
    m_pForm->loadForm(std::move(item));
    // The face is switched before layoutFields because a hidden form has an empty rectangle, with
    // no width to lay fields out in. The parameter was moved from, so the tree and the title bar
    // read the form's working entity instead.
    setFaceShown(true);
    m_pForm->layoutFields();
    if (m_pTreePane != nullptr)
        m_pTreePane->showItem(m_pForm->getWorkingEntity());
    m_pTitleBar->setEntity(m_pForm->getWorkingEntity());
    QApplication::restoreOverrideCursor();
    return true;
}

bool ListSearchView::saveShownItem()
{
    if (!m_pForm->save(getCheckedCategories()))
        return false;
    m_pTitleBar->setEntity(m_pForm->getWorkingEntity());
    return true;
}

// Yes also covers the cases where no form was open or the user answered No to saving. A save that
// fails counts as Cancel, so the edited values stay in the form.
int ListSearchView::closeItem()
{
    if (!isFormShown())
        return QMessageBox::Yes;
    if (m_pForm->isModified(getCheckedCategories())) {
        const int answer = QMessageBox::question(this, QString::fromStdWString(dataengine::getProductName()),
                                                 QStringLiteral("Do you want to save changes before exit?"),
                                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !saveShownItem()))
            return QMessageBox::Cancel;
    }
    m_pForm->clearForm();
    setFaceShown(false);
    // The tree mode is restored after the categories were compared and saved, because until then
    // the check marks are those of the open item.
    if (m_pTreePane != nullptr)
        m_pTreePane->restoreTreeMode();
    m_pList->setFocus();
    return QMessageBox::Yes;
}

// The callback gets the current check state and may change it; the result is written back for
// checkable actions. setChecked does not emit triggered, so a refresh cannot start a command.
void ListSearchView::updateToolBar(const std::function<bool(unsigned id, bool& checked)>& enabledState)
{
    for (auto& [id, action] : m_Actions) {
        bool checked = action->isChecked();
        action->setEnabled(enabledState(id, checked));
        if (action->isCheckable())
            action->setChecked(checked);
    }
}

// Stops the sort/filter worker before reading the selection; the splitter starts a new run after
// the form closes if the worker was killed. While the update thread runs, the double click is
// dropped. With several rows selected, the first id is opened.
void ListSearchView::onDoubleClick()
{
    if (m_Data.getUpdateThread().isRunning())
        return;
    m_Data.getSortFilterThread().terminate(true, true);
    const std::list<int> ids = m_pList->getSelectedItemIds();
    if (!ids.empty())
        postMessage(m_hSplitter, WM_APP_EDIT_ITEM, static_cast<WPARAM>(ids.front()), 0);
}

// In a pane 600 high, a toolbar of 40 and a search panel of 100 put the list at y 140 with a
// height of 460. In a pane lower than its bars the remainder would be negative, so it is held at
// 0.
void ListSearchView::layoutFaces()
{
    setUpdatesEnabled(false);
    // The face that is not shown gets an empty rectangle.
    const bool form = isFormShown();
    const QRect none;
    const int listBarHeight = m_pListToolBar->sizeHint().height();
    const int panelHeight = m_pSearchPanel->height();
    m_pListToolBar->setGeometry(form ? none : QRect(0, 0, width(), listBarHeight));
    m_pSearchPanel->setGeometry(form ? none : QRect(0, listBarHeight, width(), panelHeight));
    m_pList->setGeometry(form ? none
                              : QRect(0, listBarHeight + panelHeight, width(),
                                      std::max(height() - listBarHeight - panelHeight, 0)));
    const int formBarHeight = m_pFormToolBar->sizeHint().height();
    const int titleHeight = m_pTitleBar->sizeHint().height();
    m_pFormToolBar->setGeometry(form ? QRect(0, 0, width(), formBarHeight) : none);
    m_pTitleBar->setGeometry(form ? QRect(0, formBarHeight, width(), titleHeight) : none);
    m_pForm->setGeometry(form ? QRect(0, formBarHeight + titleHeight, width(),
                                      std::max(height() - formBarHeight - titleHeight, 0))
                              : none);
    setUpdatesEnabled(true);
}

void ListSearchView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFaces();
}

LRESULT ListSearchView::handleMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_APP_RELAYOUT:
        layoutFaces();
        return 1;
    case WM_APP_RUN_SEARCH:
        refreshList(static_cast<int>(wParam));
        return 1;
    case WM_APP_VIEW_ACTIVATED:
        refreshList(0);
        return 1;
    case WM_APP_SETTINGS_CHANGED:
        applySettings();
        return 1;
    case WM_APP_PROPERTIES_CHANGED:
        applyListFont();
        return 1;
    // The answer is 1 also when no form is open, as there is then nothing to save; 0 means that
    // the save failed.
    case WM_APP_SAVE_VIEW:
        return !isFormShown() || saveShownItem() ? 1 : 0;
    case WM_APP_IS_FORM_SHOWN:
        return isFormShown() ? 1 : 0;
    // wParam is the address of the caller's Entity, filled before the return, so this message has
    // to be sent and not posted: a posted one could arrive after the Entity is gone.
    case WM_APP_GET_SHOWN_ITEM:
        if (auto* target = reinterpret_cast<dataengine::Entity*>(wParam))
            m_pForm->getShownItem(*target, getCheckedCategories());
        return 1;
    default:
        return 0;
    }
}

} // namespace preview_mode
