/*
 * Shows the categories as a tree with check boxes and turns the user's commands into changes of
 * the data. Commands such as add, delete and move only call m_Data; the nodes follow when the
 * category message reaches handleMessage, and onCategoryChanged finds the node and updates, moves,
 * adds or deletes it. A reload instead builds the tree from a snapshot, held in m_Reload for that
 * time. The mode set by setMode decides the background, whether the check commands act on the
 * search, and whether autosaving pauses during a change. Reads of the stored categories take the
 * data's mutex in short blocks.
 */
#include "preview_mode/CatsTreeCtrl.h"

#include "common/ZRMutex.h"
#include "dataengine/AppServices.h"
#include "dataengine/Categories.h"
#include "dataengine/CategoryChange.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "dataengine/ResourceItems.h"
#include "dataengine/UserDataSet.h"
#include "dataview/AutosavePause.h"
#include "platform/WindowMessages.h"
#include "platform/qt/LogFontConversion.h"
#include "preview_mode/CatPropsDlg.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/TreeModes.h"
#include "zrgui/ZRResources.h"

#include "preview_mode/UserDataList.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace preview_mode {

using dataengine::Category;
using dataengine::Data;

namespace {
constexpr int DEFAULT_ICON_RESOURCE = 161;

QString productName()
{
    return QString::fromStdWString(dataengine::getProductName());
}

QColor toQColor(const dataengine::Color& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
} // namespace

CatsTreeCtrl::CatsTreeCtrl(Data& data, QWidget* parent)
    : ZRTreeCtrl(ID_EXPAND_ALL, ID_COLLAPSE_ALL, parent), m_Data(data), m_DropTarget(*this), m_nMode(TREE_MODE_FILTER)
{
    setCheckBoxes(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    applyFont();
    // The destructor removes the same handle, so that no event is sent to a tree that is gone.
    m_Data.addListener(handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_CATEGORIES);
}

CatsTreeCtrl::~CatsTreeCtrl()
{
    m_Data.removeListener(handle());
}

void CatsTreeCtrl::applyFont()
{
    const dataengine::FontSetting font = m_Data.getProperties()->trees_font;
    // An empty face name in the settings leaves the present font in place.
    if (!font.getFaceName().empty())
        setFont(zrplatform::toQFont(font, this));
}

bool CatsTreeCtrl::init()
{
    if (!ZRTreeCtrl::init())
        return false;
    m_IconMap.clear();
    m_nDefaultIconId = 0;
    std::list<dataengine::ResourceItem> icons;
    {
        ZRMutexLocker locker(m_Data.getMutex());
        locker.lock();
        m_Data.getSerializator().getResourceItems().getItemsOfType(dataengine::ResourceItem::TYPE_SYSTEM_ICON, icons);
    }
    for (const dataengine::ResourceItem& icon : icons) {
        if (icon.getHandler() == nullptr)
            continue;
        // 0 means that no default has been found yet, so the first matching icon counts.
        if (icon.getIconId() == DEFAULT_ICON_RESOURCE && m_nDefaultIconId == 0)
            m_nDefaultIconId = icon.getSQLID();
        const QIcon image = zrgui::ZRResources::loadIcon(static_cast<unsigned>(icon.getIconId()));
        // The map leads from an icon's SQL id to its image index in this tree. An icon that cannot
        // be loaded gets no entry, and getIconImage answers -1 for it.
        if (!image.isNull())
            m_IconMap[icon.getSQLID()] = addImage(image);
    }
    return true;
}

std::optional<dataview::AutosavePause> CatsTreeCtrl::pauseInItemMode()
{
    // A series of changes made while an item is open must not start a save each.
    if (m_nMode != TREE_MODE_ITEM)
        return std::nullopt;
    // Built inside the optional, so AutosavePause need be neither copied nor moved.
    return std::optional<dataview::AutosavePause>(std::in_place, m_Data);
}

int CatsTreeCtrl::getIconImage(int iconId) const
{
    const auto found = m_IconMap.find(iconId);
    return found != m_IconMap.end() ? found->second : -1;
}

int CatsTreeCtrl::setMode(int mode)
{
    const dataengine::AppSettings& settings = dataengine::getSettings();
    const int previous = m_nMode;
    m_nMode = mode;
    // Expansion is remembered in every mode but the item mode, whatever the colours.
    if (mode == TREE_MODE_ITEM)
        addState(STATE_KEEP_EXPANSION);
    else
        removeState(STATE_KEEP_EXPANSION);
    // Starting from the palette's base colour means that, with tree colours switched off, the next
    // mode change restores the plain background. With them on, filter mode has its own colour and
    // the other modes share the assign colour.
    QColor background = QApplication::palette().color(QPalette::Base);
    if (settings.use_colors_for_cats_tree)
        background = toQColor(mode == TREE_MODE_FILTER ? settings.filter_mode_color : settings.assign_mode_color);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, background);
    viewport()->setPalette(colours);
    viewport()->update();
    return previous;
}

void CatsTreeCtrl::reload()
{
    deleteAllNodes();
    // The families by parent and the search criteria are read up front. While m_Reload is set,
    // takeChildren and isSearched answer from it and do not go to the data for each node.
    ReloadSnapshot snapshot{{}, m_Data.getSearchData()};
    {
        ZRMutexLocker locker(m_Data.getMutex());
        // If the lock fails, the snapshot holds no families and the tree stays empty.
        if (locker.lock())
            snapshot.children = m_Data.getSerializator().getCategories().getChildrenByParent();
    }
    m_Reload = std::move(snapshot);
    for (Category& root : takeChildren(Category::getEmpty())) {
        auto* node = new CatsTreeNode(std::move(root), nullptr);
        addNode(node, nullptr, false);
        node->expand(true, true, false);
    }
    // The mask is copied out because it lives in the snapshot. The reset then sends takeChildren
    // and isSearched back to the live data; left in place, the snapshot would give them stale
    // answers.
    const zrcommon::ZRBitMask checked = m_Reload->searched.cats_mask;
    m_Reload.reset();
    setChecks(checked, false);
}

std::list<Category> CatsTreeCtrl::takeChildren(const Category& category)
{
    if (m_Reload) {
        // Taken, not copied: each family is made once.
        const auto family = m_Reload->children.find(category.getValue());
        if (family == m_Reload->children.end())
            return {};
        // Since the family is moved out and its entry erased, a second request for the same
        // category during one reload gets an empty list.
        std::list<Category> children = std::move(family->second);
        m_Reload->children.erase(family);
        return children;
    }
    ZRMutexLocker locker(m_Data.getMutex());
    // To the caller, a failed lock looks like a category without children.
    if (!locker.lock())
        return {};
    return m_Data.getSerializator().getCategories().getChildren(category);
}

bool CatsTreeCtrl::isSearched(const Category& category) const
{
    if (m_Reload)
        return m_Reload->searched.matchesCategories(category.getValue());
    return m_Data.getSearchData().matchesCategories(category.getValue());
}

void CatsTreeCtrl::setChecks(const zrcommon::ZRBitMask& mask, bool expandChecked)
{
    const bool formShown = isFormVisible();
    const std::list<zrgui::ZRTreeNode*> nodes = getAllNodes();
    // The view lays itself out once after the whole change, not once per box: it found each changed row's place
    // from the top, so checking 10,000 categories side by side walked the tree 10,000 times.
    scheduleDelayedItemsLayout();
    std::vector<CatsTreeNode*> checkedNodes;
    for (zrgui::ZRTreeNode* base : nodes) {
        auto* node = static_cast<CatsTreeNode*>(base);
        // A node is checked when its category's bits meet the mask: with a mask of 0110, the node
        // with 0010 is checked and the one with 1000 is not. The call replaces the whole set of
        // checks, as nodes that miss the mask are unchecked.
        const bool checked = node->getCategory().getValue().intersects(mask);
        setNodeCheckBox(node, checked);
        node->setCheckedFlag(checked);
        if (expandChecked && formShown && checked)
            checkedNodes.push_back(node);
    }
    if (!checkedNodes.empty())
        expandPaths(nodes, checkedNodes);
}

void CatsTreeCtrl::expandPaths(const std::list<zrgui::ZRTreeNode*>& nodes, const std::vector<CatsTreeNode*>& targets)
{
    // The nodes looked up by mask, the first of each as findNode finds it, and each path walked once, the deepest
    // first: a path from the root passes the paths of the nodes on it. A search of every node for every step of
    // every path held the window for minutes when an item filed under every level of a deep chain was opened.
    std::unordered_map<std::wstring_view, CatsTreeNode*> byMask;
    // The keys are views and not copies, so the nodes' masks must stay unchanged while the map is
    // in use. emplace leaves an existing entry alone, which keeps the first node for a mask.
    for (zrgui::ZRTreeNode* base : nodes) {
        auto* node = static_cast<CatsTreeNode*>(base);
        byMask.emplace(node->getCategory().getValue().getMask(), node);
    }
    std::unordered_set<CatsTreeNode*> expanded;
    // Take a chain A, B, C with all three checked: C comes first, its path to the root opens B and
    // A, and these are then found in the expanded set and skipped.
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
        if (expanded.count(*target))
            continue;
        std::list<Category> path;
        {
            // The lock ends with this block, before any node is expanded. If it fails, the path
            // stays empty and this target is passed over.
            ZRMutexLocker locker(m_Data.getMutex());
            if (locker.lock())
                m_Data.getSerializator().getCategories().getPathToRoot((*target)->getCategory().getValue(), path);
        }
        for (const Category& step : path) {
            const auto open = byMask.find(step.getValue().getMask());
            if (open == byMask.end())
                continue;
            open->second->expand(true, false, true);
            expanded.insert(open->second);
        }
    }
}

void CatsTreeCtrl::checkAll(bool all)
{
    if (m_nMode != TREE_MODE_FILTER)
        return;
    zrcommon::ZRBitMask mask;
    if (all) {
        ZRMutexLocker locker(m_Data.getMutex());
        if (locker.lock())
            mask = m_Data.getSerializator().getCategories().getAllCategoriesMask();
    }
    setChecks(mask, false);
    // With a form on show the boxes change, but the search criteria stay as they are.
    if (isFormVisible())
        return;
    // Working on a copy of the present criteria carries the rest of the search over; only its
    // category part changes.
    dataengine::SearchData criteria = m_Data.getSearchData();
    if (all)
        criteria.addCategories(mask);
    else
        criteria.cats_mask = zrcommon::ZRBitMask();
    m_Data.setSearchData(criteria, handle());
}

zrcommon::ZRBitMask CatsTreeCtrl::getCheckedMask() const
{
    zrcommon::ZRBitMask mask;
    for (zrgui::ZRTreeNode* node : getAllNodes()) {
        // The checked nodes' bits are joined: 0001 and 0100 give 0101, and with no box checked the
        // mask is empty.
        if (getNodeCheckBox(node))
            mask |= static_cast<CatsTreeNode*>(node)->getCategory().getValue();
    }
    return mask;
}

CatsTreeNode* CatsTreeCtrl::findNode(const Category& category) const
{
    // A linear search that gives the first match, or null; for many lookups in a row a map, as in
    // expandPaths, is the better way.
    for (zrgui::ZRTreeNode* node : getAllNodes()) {
        auto* catsNode = static_cast<CatsTreeNode*>(node);
        if (catsNode->getCategory().equals(category))
            return catsNode;
    }
    return nullptr;
}

void CatsTreeCtrl::moveSelected(bool up)
{
    auto* node = static_cast<CatsTreeNode*>(getSelectedNode());
    if (node == nullptr)
        return;
    // It needs a name although nothing reads it: a temporary would be gone before the call to
    // m_Data, and the pause with it.
    const auto pause = pauseInItemMode();
    m_Data.shiftCategory(node->getCategory(), up);
}

bool CatsTreeCtrl::onEndLabelEdit(zrgui::ZRTreeNode* base, const QString& text)
{
    if (base == nullptr || text.isEmpty())
        return false;
    auto* node = static_cast<CatsTreeNode*>(base);
    const auto pause = pauseInItemMode();
    // The rename is made on a copy and sent to the data first. The node then gets the category
    // read back by its mask, so it holds what was stored and not what was typed.
    Category renamed = node->getCategory();
    renamed.setName(text.toStdWString());
    m_Data.updateCategory(renamed);
    ZRMutexLocker locker(m_Data.getMutex());
    if (locker.lock())
        node->setCategory(m_Data.getSerializator().getCategories().findByMask(renamed.getValue()));
    return true;
}

void CatsTreeCtrl::onNodeDrop(zrgui::ZRTreeNode* dragged, zrgui::ZRTreeNode* target)
{
    const auto pause = pauseInItemMode();
    // The empty category stands for the root level, as in reload, so a drop beside the nodes makes
    // the category a root.
    const Category& newParent =
        target != nullptr ? static_cast<CatsTreeNode*>(target)->getCategory() : Category::getEmpty();
    // The node is not moved here. That happens when the data reports the move and
    // onCategoryChanged calls the base class's drop.
    m_Data.moveCategory(static_cast<CatsTreeNode*>(dragged)->getCategory(), newParent);
}

void CatsTreeCtrl::createContextMenu(QMenu* menu, zrgui::ZRTreeNode* node)
{
    // These entries belong to a click beside the nodes; over a node the menu is left as it came.
    if (node != nullptr)
        return;
    menu->addAction(QStringLiteral("Expand all"))->setData(ID_EXPAND_ALL);
    menu->addAction(QStringLiteral("Collapse all"))->setData(ID_COLLAPSE_ALL);
    menu->addSeparator();
    // Offered in filter mode alone, as checkAll does nothing in the others.
    if (m_nMode == TREE_MODE_FILTER) {
        menu->addAction(QStringLiteral("All categories"))->setData(ID_ALL);
        menu->addAction(QStringLiteral("No categories"))->setData(ID_NONE);
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Add new category"))->setData(ID_ADD);
}

QString CatsTreeCtrl::makeNewCategoryName()
{
    QString name;
    // The counter is raised before each try and kept between calls: if it stands at 0 and
    // Category1 is taken, the result is Category2, and the next call begins with Category3.
    do
        name = QStringLiteral("Category%1").arg(++m_nNameCounter);
    while (getNodeByName(name) != nullptr);
    return name;
}

zrcommon::ZRBitMask CatsTreeCtrl::subtreeMask(const Category& category)
{
    ZRMutexLocker locker(m_Data.getMutex());
    // Without the lock the answer is the category's own bits, leaving out its subcategories.
    if (!locker.lock())
        return category.getValue();
    return m_Data.getSerializator().getCategories().getSubtreeMask(category);
}

void CatsTreeCtrl::deleteCategory(CatsTreeNode* node)
{
    // A copy and not a reference into the node: once the category is removed, onCategoryChanged
    // deletes that node.
    const Category category = node->getCategory();
    const zrcommon::ZRBitMask mask = subtreeMask(category);
    int count = 0;
    {
        ZRMutexLocker locker(m_Data.getMutex());
        if (locker.lock())
            count = m_Data.getSerializator().getUserDataSet().countInCategories(mask);
    }
    // Items are counted over the whole subtree. With none there is no question, and when it is
    // asked, any answer but Yes keeps the category.
    if (count > 0) {
        const QString question =
            QStringLiteral("%1 item(s) belong to one or more categories that are about to be removed.\n"
                           "Those items will be first removed from the categories. Continue?")
                .arg(count);
        if (QMessageBox::question(this, productName(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
            return;
    }
    m_Data.removeCategory(category);
}

void CatsTreeCtrl::editProperties(CatsTreeNode* node)
{
    CatPropsDlg dialog(m_Data, QString::fromStdWString(node->getCategory().getName()),
                       node->getCategory().getIconId(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Category changed = node->getCategory();
    changed.setName(dialog.getName().toStdWString());
    changed.icon_id = dialog.getIconId();
    // Taken only after the dialog has closed, so that autosaving is not held up while the user
    // thinks.
    const auto pause = pauseInItemMode();
    m_Data.updateCategory(changed);
}

void CatsTreeCtrl::OnNodeContextMenu(unsigned command, zrgui::ZRTreeNode* base)
{
    // The base class goes first; it was given the ids of Expand all and Collapse all in the
    // constructor, and they have no case below.
    ZRTreeCtrl::OnNodeContextMenu(command, base);
    auto* node = static_cast<CatsTreeNode*>(base);
    switch (command) {
    case ID_ADD: {
        const QString name = makeNewCategoryName();
        const auto pause = pauseInItemMode();
        // No node means the menu was opened beside the nodes, and the new category becomes a root.
        if (node != nullptr)
            m_Data.addCategory(name.toStdWString(), node->getCategory());
        else
            m_Data.addRootCategory(name.toStdWString());
        break;
    }
    case ID_DELETE:
        if (node != nullptr)
            deleteCategory(node);
        break;
    case ID_ALL:
    case ID_NONE:
        checkAll(command == ID_ALL);
        break;
    case ID_OPEN_LINKS:
        // The mask takes in the subcategories too, so the message appears only when the whole
        // subtree yields nothing.
        if (node != nullptr && m_Data.openLinksInCategory(subtreeMask(node->getCategory())) == 0)
            QMessageBox::information(this, productName(), QStringLiteral("No links found under the selected category."));
        break;
    case ID_MAIL:
        if (node != nullptr && m_Data.mailToCategory(subtreeMask(node->getCategory())) == 0)
            QMessageBox::information(this, productName(),
                                     QStringLiteral("No e-mails found under the selected category."));
        break;
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
        moveSelected(command == ID_MOVE_UP);
        break;
    case ID_PROPERTIES:
        if (node != nullptr)
            editProperties(node);
        break;
    case ID_RENAME:
        // This only opens the editor; the new name arrives later in onEndLabelEdit.
        if (node != nullptr)
            node->editLabel();
        break;
    default:
        break;
    }
}

void CatsTreeCtrl::onCategoryChanged(int kind, const Category& category, const Category& other)
{
    // Painting is off so that a change of several steps, or a whole reload, shows once. It is
    // switched on again at the end, so the cases must leave by break; a return would leave the
    // tree frozen.
    setUpdatesEnabled(false);
    switch (kind) {
    case dataengine::CategoryChange::REMOVED:
        if (CatsTreeNode* node = findNode(category))
            deleteNode(node);
        break;
    case dataengine::CategoryChange::CHANGED:
        if (CatsTreeNode* node = findNode(category)) {
            node->setCategory(category);
            updateNodeItem(node);
        }
        break;
    case dataengine::CategoryChange::MOVED: {
        CatsTreeNode* node = findNode(category);
        CatsTreeNode* parent = findNode(other);
        // Both nodes are needed to move in place. After a move to the root level there is no
        // parent node to find, and the tree is built anew instead.
        if (node != nullptr && parent != nullptr) {
            node->setCategory(category);
            // The base version is named on purpose: this class's own onNodeDrop would send the
            // move to the data a second time.
            ZRTreeCtrl::onNodeDrop(node, parent);
        } else {
            reload();
        }
        // Looked up again, because after a reload the old node pointer leads to a deleted node.
        selectNode(findNode(category));
        break;
    }
    case dataengine::CategoryChange::ADDED: {
        // When no node matches, the null parent makes the new node a root.
        CatsTreeNode* parent = findNode(other);
        auto* node = new CatsTreeNode(category, parent);
        addNode(node, parent, false);
        if (parent != nullptr)
            parent->expand(true, false, true);
        selectNode(node);
        break;
    }
    default:
        break;
    }
    setUpdatesEnabled(true);
}

zrplatform::LRESULT CatsTreeCtrl::handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                                zrplatform::LPARAM)
{
    if (message == zrplatform::WM_APP_PROPERTIES_CHANGED) {
        applyFont();
        return 1;
    }
    if (message == zrplatform::WM_APP_CATEGORY_CHANGED) {
        // A message without a change object is skipped but still answered as handled.
        if (const auto* change = reinterpret_cast<const dataengine::CategoryChange*>(wParam))
            onCategoryChanged(change->kind, change->category, change->other);
        return 1;
    }
    return 0;
}

void CatsTreeCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the data format is checked on entry; whether the place under the pointer takes the
    // items is asked on each move.
    if (event->mimeData()->hasFormat(QString::fromLatin1(UserDataList::ITEMS_FORMAT)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CatsTreeCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_DropTarget.canDrop(event->mimeData(), event->position().toPoint())) {
        // The action is set to copy whatever was proposed, so that the source is not told its
        // items have been moved away.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CatsTreeCtrl::dropEvent(QDropEvent* event)
{
    // The drop target does the work and reports whether it took the items; only then is the event
    // accepted.
    if (m_DropTarget.drop(event->mimeData(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace preview_mode
