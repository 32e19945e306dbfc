#pragma once
// A tree whose items stand for ZRTreeNode objects. The tree inserts the items, maps each item to its node
// and owns the nodes; it lets the user drag a node onto another (by hand inside this window, not a drag
// and drop of the desktop), edit a label in place, and open a context menu built by the tree and the node.
// Expanding and collapsing by the user is remembered in the nodes unless state flag 1 is set; the tree's
// own expanding (expand, expandAll, collapseAll) never is.
#include "zrgui/ZRInPlaceEdit.h"

#include <QIcon>
#include <QPointer>
#include <QTreeWidget>

#include <list>
#include <map>
#include <set>
#include <vector>

class QLabel;
class QMenu;

namespace zrgui {

class ZRTreeNode;

class ZRTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr unsigned NO_COMMAND = static_cast<unsigned>(-1);
    // State flag: expanding and collapsing items is not written into the nodes.
    static constexpr int STATE_KEEP_EXPANSION = 1;

    explicit ZRTreeCtrl(unsigned expandAllCmd = NO_COMMAND, unsigned collapseAllCmd = NO_COMMAND,
                        QWidget* parent = nullptr);
    ~ZRTreeCtrl() override;

    // Clears the tree's images; derived trees call it once and then add theirs.
    virtual bool init();
    // The new image's index.
    int addImage(const QIcon& icon);
    int getImageCount() const { return static_cast<int>(m_Images.size()); }
    void setCheckBoxes(bool on) { m_bCheckBoxes = on; }
    bool hasCheckBoxes() const { return m_bCheckBoxes; }

    void addNode(ZRTreeNode* node, ZRTreeNode* parent, bool expand);
    void deleteNode(ZRTreeNode* node);
    void moveNode(ZRTreeNode* node, ZRTreeNode* target);
    void refreshNode(ZRTreeNode* node);
    // Label and images again from the node.
    void updateNodeItem(ZRTreeNode* node);
    // Deletes every item and node.
    void deleteAllNodes();

    ZRTreeNode* getNodeByRawHandle(QTreeWidgetItem* item) const;
    ZRTreeNode* getNodeByPoint(const QPoint& viewportPoint) const;
    ZRTreeNode* getNodeByName(const QString& name) const;
    // The nodes whose parent is `parent` (null: the top-level nodes), in tree order.
    std::list<ZRTreeNode*> getChildren(ZRTreeNode* parent) const;
    // Every node in tree order, depth first.
    std::list<ZRTreeNode*> getAllNodes() const;
    ZRTreeNode* getSelectedNode() const;
    void selectNode(ZRTreeNode* node);
    // The item's check box, set without telling the node.
    void setNodeCheckBox(ZRTreeNode* node, bool checked);
    bool getNodeCheckBox(ZRTreeNode* node) const;
    void expandAll(bool force);
    void collapseAll(bool force);
    // Opens or closes an item without remembering it in the node.
    void expandRawNode(QTreeWidgetItem* item, bool open);

    int getState() const { return m_nState; }
    void addState(int flags) { m_nState |= flags; }
    void removeState(int flags) { m_nState &= ~flags; }
    const unsigned& getExpandAllCmd() const { return m_nExpandAllCmd; }
    const unsigned& getCollapseAllCmd() const { return m_nCollapseAllCmd; }

    // The context menu for a node (null: empty space), emptied and filled again; the caller shows it.
    QMenu* buildContextMenu(ZRTreeNode* node);
    void editNodeLabel(ZRTreeNode* node);
    bool isEditingLabel() const { return m_pLabelEditor != nullptr; }
    ZRInPlaceEdit* getLabelEditor() const { return m_pLabelEditor; }
    bool isDragging() const { return m_bDragging; }
    // The modifiers of the input event being handled (what a node asks while the user drags).
    Qt::KeyboardModifiers getCurrentModifiers() const { return m_CurrentModifiers; }

    // True keeps the new label; the base refuses.
    virtual bool onEndLabelEdit(ZRTreeNode* node, const QString& text);
    // A node dropped on another, or on empty space (target null); the base moves it.
    virtual void onNodeDrop(ZRTreeNode* dragged, ZRTreeNode* target);
    virtual void createContextMenu(QMenu* menu, ZRTreeNode* node);
    virtual void OnNodeContextMenu(unsigned command, ZRTreeNode* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QTreeWidgetItem* getRawNode(ZRTreeNode* node) const;
    // Removes the node and every node below it, with their items; the nodes wait in the trash.
    void removeNodeTree(ZRTreeNode* node);
    void moveToTrash(ZRTreeNode* node);
    void destroyRemovedNodes();

private:
    void collectSubtree(ZRTreeNode* node, std::vector<ZRTreeNode*>& childrenFirst) const;
    void discardItem(ZRTreeNode* node);
    void onItemChanged(QTreeWidgetItem* item);
    void onItemExpansion(QTreeWidgetItem* item, bool expanded);
    void finishLabelEdit(bool cancel);
    void beginDrag(const QPoint& point);
    void endDrag();
    void setDropHighlight(QTreeWidgetItem* item);
    bool isSelfOrBelow(QTreeWidgetItem* item, QTreeWidgetItem* ancestor) const;
    void collectNodes(QTreeWidgetItem* parent, std::list<ZRTreeNode*>& nodes) const;

    QMenu* m_pContextMenu = nullptr;
    std::map<QTreeWidgetItem*, ZRTreeNode*> m_NodeMap;
    std::list<ZRTreeNode*> m_RemovedNodes;
    // Nodes whose items were added under another item than their parent's.
    std::set<ZRTreeNode*> m_DisplacedNodes;
    unsigned m_nExpandAllCmd;
    unsigned m_nCollapseAllCmd;
    QPointer<ZRInPlaceEdit> m_pLabelEditor;
    QTreeWidgetItem* m_pEditedItem = nullptr;
    int m_nState = 0;
    bool m_bCheckBoxes = false;
    int m_nQuietChanges = 0;
    bool m_bDragging = false;
    QTreeWidgetItem* m_pDragPressItem = nullptr;
    QPoint m_DragPressPoint;
    QTreeWidgetItem* m_pDraggedItem = nullptr;
    QTreeWidgetItem* m_pDropTarget = nullptr;
    QLabel* m_pDragImage = nullptr;
    std::vector<QIcon> m_Images;
    Qt::KeyboardModifiers m_CurrentModifiers;
};

} // namespace zrgui
