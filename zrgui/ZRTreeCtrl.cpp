/*
 * Shows a tree of ZRTreeNode objects, one item for each node, and owns the nodes. The map leads
 * from item to node and the node holds its item; addNode makes both links and moveToTrash cuts
 * both. Removal takes a subtree out of the view, deletes its items, gathers its nodes and deletes
 * them last. Changes made by the tree's own code run under a quiet counter, so that Qt's signals
 * for them do not come back to the nodes. Mouse events drive the context menu and a drag that ends
 * in onNodeDrop.
 */
#include "zrgui/ZRTreeCtrl.h"

#include "zrgui/CellData.h"
#include "zrgui/ZRInPlaceEdit.h"
#include "zrgui/ZRMenuHelpers.h"
#include "zrgui/ZRTreeNode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace zrgui {

namespace {
// Where the floating picture of a dragged node sits from the pointer.
const QPoint DRAG_HOT_SPOT(5, 5);

// A row shows one line, as a list cell does: a huge name was laid out whole for each paint, for seconds.
QString shownName(const QString& name)
{
    return name.left(static_cast<qsizetype>(MAX_CELL_CHARACTERS));
}

// Counts a quiet stretch (changes the tree makes itself, which no node hears of).
class QuietChanges {
public:
    // A counter and not a flag, because the scopes nest: addNode calls updateNodeItem and itself
    // while its own scope is open, and the tree must stay quiet until the outermost one ends.
    explicit QuietChanges(int& counter) : m_Counter(counter) { ++m_Counter; }
    ~QuietChanges() { --m_Counter; }
    QuietChanges(const QuietChanges&) = delete;
    QuietChanges& operator=(const QuietChanges&) = delete;

private:
    int& m_Counter;
};
} // namespace

ZRTreeCtrl::ZRTreeCtrl(unsigned expandAllCmd, unsigned collapseAllCmd, QWidget* parent)
    : QTreeWidget(parent), m_nExpandAllCmd(expandAllCmd), m_nCollapseAllCmd(collapseAllCmd)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Qt's own drag stays off; the mouse handlers below run the drag instead.
    setDragEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    // itemChanged comes for a new text, icon or background as well as for a check box, which is
    // why such changes are made under QuietChanges.
    connect(this, &QTreeWidget::itemChanged, this, &ZRTreeCtrl::onItemChanged);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { onItemExpansion(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { onItemExpansion(item, false); });
}

ZRTreeCtrl::~ZRTreeCtrl()
{
    // The items go with the widget; the nodes are ours.
    QuietChanges quiet(m_nQuietChanges);
    for (auto& [item, node] : m_NodeMap)
        delete node;
    m_NodeMap.clear();
    destroyRemovedNodes();
    // The picture is a window without a parent, so no other widget deletes it.
    delete m_pDragImage;
}

bool ZRTreeCtrl::init()
{
    // Indexes handed out by addImage before this call no longer hold.
    m_Images.clear();
    return true;
}

int ZRTreeCtrl::addImage(const QIcon& icon)
{
    m_Images.push_back(icon);
    return static_cast<int>(m_Images.size()) - 1;
}

// Adds the node and, through createChildren, its whole subtree. The tree owns the node from then
// on. If the parent has no item in this tree, the call returns before taking anything and the node
// stays with the caller.
void ZRTreeCtrl::addNode(ZRTreeNode* node, ZRTreeNode* parent, bool expand)
{
    QTreeWidgetItem* parentItem = nullptr;
    if (parent != nullptr) {
        parentItem = getRawNode(parent);
        if (parentItem == nullptr)
            return;
    }
    QuietChanges quiet(m_nQuietChanges);
    auto* item = new QTreeWidgetItem(QStringList(shownName(node->getName())));
    if (parentItem != nullptr)
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    // Both links must stand before updateNodeItem, which finds the item through them and does
    // nothing otherwise.
    node->setTreeCtrl(this);
    node->setRawNode(item);
    m_NodeMap[item] = node;
    // A node placed under an item other than its own parent's makes getChildren search by the
    // nodes' parents until this node is removed.
    if (node->getParentNode() != parent)
        m_DisplacedNodes.insert(node);
    updateNodeItem(node);
    for (ZRTreeNode* child : node->createChildren())
        addNode(child, node, expand);
    if (expand)
        node->expand(true, true, node->getExpanded());
    // Qt draws a box only for an item that has a check state, so an unchecked node needs one set
    // too.
    if (m_bCheckBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, node->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

void ZRTreeCtrl::updateNodeItem(ZRTreeNode* node)
{
    QTreeWidgetItem* item = getRawNode(node);
    if (item == nullptr)
        return;
    QuietChanges quiet(m_nQuietChanges);
    item->setText(0, shownName(node->getName()));
    const int image = node->getImageIndex();
    // The selected image must also lie below the count, though only the first is drawn. With 3
    // images, indexes 2 and 3 give an empty icon.
    if (image >= 0 && image < getImageCount() && node->getSelectedImageIndex() < getImageCount())
        item->setIcon(0, m_Images[image]);
    else
        item->setIcon(0, QIcon());
}

// For a node of this tree, the pointer and those of its whole subtree are dead after the call.
void ZRTreeCtrl::deleteNode(ZRTreeNode* node)
{
    removeNodeTree(node);
    destroyRemovedNodes();
}

void ZRTreeCtrl::deleteAllNodes()
{
    // getChildren returns a list of its own, so removing nodes does not disturb the loop.
    for (ZRTreeNode* node : getChildren(nullptr))
        removeNodeTree(node);
    destroyRemovedNodes();
}

void ZRTreeCtrl::moveNode(ZRTreeNode* node, ZRTreeNode* target)
{
    // With a target, nothing is attached here: the node is deleted and the target builds its
    // children afresh, so the node shows up there only if createChildren returns it. The target
    // must not lie in the node's own subtree, or it would be deleted too; endDrag rules that out.
    if (target != nullptr) {
        removeNodeTree(node);
        destroyRemovedNodes();
        refreshNode(target);
        return;
    }
    // Cloned first, since the node is gone after destroyRemovedNodes.
    ZRTreeNode* copy = node->clone();
    removeNodeTree(node);
    destroyRemovedNodes();
    addNode(copy, nullptr, false);
}

// Deletes the children and builds new ones from createChildren, so pointers to the old children
// are dead afterwards, while the node itself and its item stay.
void ZRTreeCtrl::refreshNode(ZRTreeNode* node)
{
    if (node == nullptr)
        return;
    for (ZRTreeNode* child : getChildren(node))
        removeNodeTree(child);
    destroyRemovedNodes();
    for (ZRTreeNode* child : node->createChildren()) {
        addNode(child, node, false);
        node->expand(true, true, false);
    }
}

ZRTreeNode* ZRTreeCtrl::getNodeByRawHandle(QTreeWidgetItem* item) const
{
    // The pointer is compared and not followed, so it may be null, as from itemAt over empty
    // space, or belong to an item deleted in the meantime. Both give null.
    const auto found = m_NodeMap.find(item);
    return found != m_NodeMap.end() ? found->second : nullptr;
}

ZRTreeNode* ZRTreeCtrl::getNodeByPoint(const QPoint& viewportPoint) const
{
    return getNodeByRawHandle(itemAt(viewportPoint));
}

// Returns the first match from the top, a parent before its children, and compares the full name,
// not the row's cut text.
ZRTreeNode* ZRTreeCtrl::getNodeByName(const QString& name) const
{
    for (ZRTreeNode* node : getAllNodes()) {
        if (node->getName() == name)
            return node;
    }
    return nullptr;
}

std::list<ZRTreeNode*> ZRTreeCtrl::getChildren(ZRTreeNode* parent) const
{
    // The node's own parent decides, not the item's: a clone moved to the top keeps its parent. While no
    // node sits away from its parent's item, the parent's items are those children: a walk over a deep tree
    // asks every node for its children and cannot afford a search of the whole tree each time.
    std::list<ZRTreeNode*> children;
    if (!m_DisplacedNodes.empty()) {
        for (ZRTreeNode* node : getAllNodes()) {
            if (node->getParentNode() == parent)
                children.push_back(node);
        }
        return children;
    }
    QTreeWidgetItem* parentItem = parent != nullptr ? getRawNode(parent) : invisibleRootItem();
    if (parentItem == nullptr)
        return children;
    for (int i = 0; i < parentItem->childCount(); ++i) {
        if (ZRTreeNode* node = getNodeByRawHandle(parentItem->child(i)))
            children.push_back(node);
    }
    return children;
}

std::list<ZRTreeNode*> ZRTreeCtrl::getAllNodes() const
{
    std::list<ZRTreeNode*> nodes;
    collectNodes(invisibleRootItem(), nodes);
    return nodes;
}

void ZRTreeCtrl::collectNodes(QTreeWidgetItem* parent, std::list<ZRTreeNode*>& nodes) const
{
    // A parent goes before its children, in row order, whether its branch is open or not: A with
    // child B, followed by C, gives A, B, C.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (ZRTreeNode* node = getNodeByRawHandle(item))
            nodes.push_back(node);
        collectNodes(item, nodes);
    }
}

ZRTreeNode* ZRTreeCtrl::getSelectedNode() const
{
    return getNodeByRawHandle(currentItem());
}

void ZRTreeCtrl::selectNode(ZRTreeNode* node)
{
    if (node == nullptr)
        return;
    if (QTreeWidgetItem* item = getRawNode(node))
        setCurrentItem(item);
}

void ZRTreeCtrl::setNodeCheckBox(ZRTreeNode* node, bool checked)
{
    QTreeWidgetItem* item = getRawNode(node);
    if (item == nullptr || !m_bCheckBoxes)
        return;
    // Only the box changes; without the quiet scope onItemChanged would pass the state on to the
    // node.
    QuietChanges quiet(m_nQuietChanges);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ZRTreeCtrl::getNodeCheckBox(ZRTreeNode* node) const
{
    QTreeWidgetItem* item = getRawNode(node);
    return item != nullptr && item->checkState(0) == Qt::Checked;
}

void ZRTreeCtrl::expandAll(bool force)
{
    // With updates off, the view repaints once at the end and not for each branch.
    setUpdatesEnabled(false);
    for (ZRTreeNode* node : getChildren(nullptr))
        node->expand(true, true, force);
    setUpdatesEnabled(true);
}

void ZRTreeCtrl::collapseAll(bool force)
{
    setUpdatesEnabled(false);
    for (ZRTreeNode* node : getChildren(nullptr))
        node->expand(false, true, force);
    setUpdatesEnabled(true);
}

void ZRTreeCtrl::expandRawNode(QTreeWidgetItem* item, bool open)
{
    // The change comes without a call to the node's setExpanded, which onItemExpansion makes for
    // other changes.
    QuietChanges quiet(m_nQuietChanges);
    item->setExpanded(open);
}

QMenu* ZRTreeCtrl::buildContextMenu(ZRTreeNode* node)
{
    if (m_pContextMenu == nullptr)
        m_pContextMenu = new QMenu(this);
    // One menu serves all calls, so the entries of the last one go first. The tree's entries then
    // come before the node's.
    removeAllMenuItems(m_pContextMenu);
    createContextMenu(m_pContextMenu, node);
    if (node != nullptr)
        node->createContextMenu(m_pContextMenu);
    return m_pContextMenu;
}

void ZRTreeCtrl::editNodeLabel(ZRTreeNode* node)
{
    QTreeWidgetItem* item = getRawNode(node);
    if (item == nullptr)
        return;
    // There is one editor and one edited item, so an edit still open is cancelled first.
    if (m_pLabelEditor)
        finishLabelEdit(true);
    // Scrolling comes before visualItemRect, which gives the row's place as it is at that moment.
    scrollToItem(item);
    m_pEditedItem = item;
    m_pLabelEditor = new ZRInPlaceEdit(viewport());
    // The whole name, not the row's cut text, which Enter would store.
    m_pLabelEditor->setText(node->getName());
    m_pLabelEditor->selectAll();
    QRect rect = visualItemRect(item);
    rect.setRight(viewport()->width() - 1);
    m_pLabelEditor->setGeometry(rect);
    connect(m_pLabelEditor.data(), &ZRInPlaceEdit::endEditLabelNow, this, &ZRTreeCtrl::finishLabelEdit);
    // editingFinished also comes on Enter, while the editor still has the focus; the lambda passes
    // over that case.
    connect(m_pLabelEditor.data(), &QLineEdit::editingFinished, this, [this] {
        // Focus went elsewhere: the edit ends with its text, as an Enter would.
        if (m_pLabelEditor && !m_pLabelEditor->hasFocus())
            finishLabelEdit(false);
    });
    m_pLabelEditor->show();
    m_pLabelEditor->setFocus();
}

void ZRTreeCtrl::finishLabelEdit(bool cancel)
{
    if (!m_pLabelEditor)
        return;
    ZRInPlaceEdit* editor = m_pLabelEditor;
    // Cleared before hide and setFocus: both can take the focus from the editor, and the
    // editingFinished that follows would otherwise end the same edit twice.
    m_pLabelEditor = nullptr;
    const QString text = editor->text();
    editor->hide();
    // Not a plain delete, since this method can run inside one of the editor's own signals.
    editor->deleteLater();
    QTreeWidgetItem* item = m_pEditedItem;
    m_pEditedItem = nullptr;
    setFocus();
    // discardItem clears m_pEditedItem when that item goes, so an edit whose node was removed
    // finds null here and its text is dropped.
    ZRTreeNode* node = getNodeByRawHandle(item);
    if (cancel || node == nullptr)
        return;
    // onEndLabelEdit may remove or rebuild nodes, so the item is looked up again before it is
    // touched.
    if (onEndLabelEdit(node, text) && getNodeByRawHandle(item) == node) {
        QuietChanges quiet(m_nQuietChanges);
        item->setText(0, shownName(text));
    }
}

bool ZRTreeCtrl::onEndLabelEdit(ZRTreeNode* node, const QString& text)
{
    Q_UNUSED(node);
    Q_UNUSED(text);
    // False makes finishLabelEdit leave the row's old text in place.
    return false;
}

void ZRTreeCtrl::onNodeDrop(ZRTreeNode* dragged, ZRTreeNode* target)
{
    moveNode(dragged, target);
}

void ZRTreeCtrl::createContextMenu(QMenu* menu, ZRTreeNode* node)
{
    Q_UNUSED(menu);
    Q_UNUSED(node);
}

void ZRTreeCtrl::OnNodeContextMenu(unsigned command, ZRTreeNode* node)
{
    // Tested before the comparisons, so a tree built with NO_COMMAND for expand or collapse does
    // not react to it.
    if (command == NO_COMMAND)
        return;
    const bool expandAllCommand = command == m_nExpandAllCmd;
    if (!expandAllCommand && command != m_nCollapseAllCmd)
        return;
    // With a node the command goes to that node; without one it goes to each top-level node.
    if (node != nullptr) {
        node->expand(expandAllCommand, true, true);
        return;
    }
    if (expandAllCommand)
        expandAll(true);
    else
        collapseAll(true);
}

QTreeWidgetItem* ZRTreeCtrl::getRawNode(ZRTreeNode* node) const
{
    // A node of this tree knows its item (addNode sets it, moveToTrash clears it).
    return node != nullptr && node->getTreeCtrl() == this ? node->getRawNode() : nullptr;
}

void ZRTreeCtrl::removeNodeTree(ZRTreeNode* node)
{
    std::vector<ZRTreeNode*> subtree;
    // Gathered while the branch is still in the view: with displaced nodes, getChildren walks down
    // from the root and would miss a branch already taken out.
    collectSubtree(node, subtree);
    // The subtree leaves the view in one piece before its items go: an item deleted inside the view tells the
    // model, which walks every persistent index after it, so a node of 10,000 children took minutes to delete.
    if (QTreeWidgetItem* item = getRawNode(node)) {
        QuietChanges quiet(m_nQuietChanges);
        if (QTreeWidgetItem* parent = item->parent())
            parent->removeChild(item);
        else
            takeTopLevelItem(indexOfTopLevelItem(item));
    }
    // Children come before their parent. Deleting a parent's item first would delete the items
    // below it and leave their nodes with dead pointers.
    for (ZRTreeNode* each : subtree)
        discardItem(each);
}

void ZRTreeCtrl::collectSubtree(ZRTreeNode* node, std::vector<ZRTreeNode*>& childrenFirst) const
{
    // For A with children B and C, where B has a child D, the order is D, B, C, A.
    for (ZRTreeNode* child : getChildren(node))
        collectSubtree(child, childrenFirst);
    childrenFirst.push_back(node);
}

void ZRTreeCtrl::discardItem(ZRTreeNode* node)
{
    QTreeWidgetItem* item = getRawNode(node);
    if (item == nullptr)
        return;
    moveToTrash(node);
    // A drag that involves this item is given up whole, so none of the three pointers outlives it.
    if (item == m_pDraggedItem || item == m_pDropTarget || item == m_pDragPressItem) {
        m_pDraggedItem = m_pDropTarget = m_pDragPressItem = nullptr;
        m_bDragging = false;
    }
    if (item == m_pEditedItem)
        m_pEditedItem = nullptr;
    QuietChanges quiet(m_nQuietChanges);
    // The children's items went with their nodes; what is left is this one item.
    delete item;
}

void ZRTreeCtrl::moveToTrash(ZRTreeNode* node)
{
    // The map entry goes before setRawNode(nullptr), because getRawNode supplies its key.
    m_NodeMap.erase(getRawNode(node));
    m_DisplacedNodes.erase(node);
    node->setRawNode(nullptr);
    m_RemovedNodes.push_back(node);
}

void ZRTreeCtrl::destroyRemovedNodes()
{
    std::list<ZRTreeNode*> removed;
    // The list is emptied before the deletes, so a call back into this method meanwhile would find
    // nothing to delete twice.
    removed.swap(m_RemovedNodes);
    for (ZRTreeNode* node : removed)
        delete node;
}

void ZRTreeCtrl::onItemChanged(QTreeWidgetItem* item)
{
    if (m_nQuietChanges > 0 || !m_bCheckBoxes)
        return;
    ZRTreeNode* node = getNodeByRawHandle(item);
    if (node == nullptr)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // The signal does not say what changed, so the node hears of it only when its state really
    // differs.
    if (node->isChecked() != checked)
        node->setCheck(checked);
}

void ZRTreeCtrl::onItemExpansion(QTreeWidgetItem* item, bool expanded)
{
    // With STATE_KEEP_EXPANSION set, an item opens or closes but the node keeps the state it had
    // recorded.
    if (m_nQuietChanges > 0 || (m_nState & STATE_KEEP_EXPANSION) != 0)
        return;
    if (ZRTreeNode* node = getNodeByRawHandle(item))
        node->setExpanded(expanded);
}

void ZRTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    m_CurrentModifiers = event->modifiers();
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(point);
    if (event->button() == Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        ZRTreeNode* node = nullptr;
        if (item != nullptr) {
            setCurrentItem(item);
            node = getNodeByRawHandle(item);
        }
        QMenu* menu = buildContextMenu(node);
        // With no entries there is nothing to show, and no command is sent.
        if (menu->actions().isEmpty())
            return;
        QAction* chosen = menu->exec(viewport()->mapToGlobal(point));
        // The action carries its command number in data(); a menu closed without a choice sends 0.
        OnNodeContextMenu(chosen != nullptr ? chosen->data().toUInt() : 0u, node);
        return;
    }
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Only remembered here: mouseMoveEvent starts the drag once the pointer has gone far
        // enough.
        m_pDragPressItem = item;
        m_DragPressPoint = point;
    }
}

void ZRTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_CurrentModifiers = event->modifiers();
    const QPoint point = event->position().toPoint();
    // The distance is the sum of both directions: 6 across and 4 down count as 10, which is enough
    // for a start distance of 10.
    if (!m_bDragging && m_pDragPressItem != nullptr && event->buttons().testFlag(Qt::LeftButton) &&
        (point - m_DragPressPoint).manhattanLength() >= QApplication::startDragDistance())
        beginDrag(point);
    // Asked again, because beginDrag leaves the flag false for a node that may not be dragged.
    if (!m_bDragging) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    m_pDragImage->move(viewport()->mapToGlobal(point) + DRAG_HOT_SPOT);
    QTreeWidgetItem* over = itemAt(point);
    // Over empty space or the dragged item itself, the last target stays.
    if (over != nullptr && over != m_pDraggedItem)
        setDropHighlight(over);
}

void ZRTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_CurrentModifiers = event->modifiers();
    QTreeWidget::mouseReleaseEvent(event);
    m_pDragPressItem = nullptr;
    if (m_bDragging && event->button() == Qt::LeftButton)
        endDrag();
}

void ZRTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    m_CurrentModifiers = event->modifiers();
    QTreeWidget::keyPressEvent(event);
}

void ZRTreeCtrl::beginDrag(const QPoint& point)
{
    ZRTreeNode* node = getNodeByRawHandle(m_pDragPressItem);
    m_pDraggedItem = m_pDragPressItem;
    // Cleared even when the node refuses, so that later moves do not try again until the next
    // press.
    m_pDragPressItem = nullptr;
    m_pDropTarget = nullptr;
    if (node == nullptr || !node->canBeDragged())
        return;
    m_bDragging = true;
    if (m_pDragImage == nullptr) {
        m_pDragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_pDragImage->setPixmap(viewport()->grab(visualItemRect(m_pDraggedItem)));
    m_pDragImage->adjustSize();
    m_pDragImage->move(viewport()->mapToGlobal(point) + DRAG_HOT_SPOT);
    m_pDragImage->show();
}

void ZRTreeCtrl::endDrag()
{
    m_bDragging = false;
    if (m_pDragImage != nullptr)
        m_pDragImage->hide();
    // The target is the last item passed over, still highlighted wherever the button is let go.
    QTreeWidgetItem* target = m_pDropTarget;
    // This also sets m_pDropTarget to null, hence the copy taken before it.
    setDropHighlight(nullptr);
    QTreeWidgetItem* dragged = m_pDraggedItem;
    m_pDraggedItem = nullptr;
    ZRTreeNode* draggedNode = getNodeByRawHandle(dragged);
    // A drop on the dragged item or inside its own branch is ignored, since moveNode would delete
    // the target along with the node.
    if (draggedNode == nullptr || (target != nullptr && isSelfOrBelow(target, dragged)))
        return;
    // If the pointer passed over no other item, the target is null, and moveNode puts a copy at
    // the top level.
    onNodeDrop(draggedNode, getNodeByRawHandle(target));
}

void ZRTreeCtrl::setDropHighlight(QTreeWidgetItem* item)
{
    // A new background raises itemChanged, which must not reach onItemChanged.
    QuietChanges quiet(m_nQuietChanges);
    if (m_pDropTarget != nullptr && m_pDropTarget != item)
        m_pDropTarget->setBackground(0, QBrush());
    m_pDropTarget = item;
    if (item != nullptr)
        item->setBackground(0, palette().brush(QPalette::Highlight));
}

bool ZRTreeCtrl::isSelfOrBelow(QTreeWidgetItem* item, QTreeWidgetItem* ancestor) const
{
    // The item itself is compared first, then each parent up to the top level, whose parent is
    // null.
    for (QTreeWidgetItem* walk = item; walk != nullptr; walk = walk->parent()) {
        if (walk == ancestor)
            return true;
    }
    return false;
}

} // namespace zrgui
