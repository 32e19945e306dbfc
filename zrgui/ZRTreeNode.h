#pragma once
// A node of ZRTreeCtrl: it gives its label, images, check state and, on demand, its children. The tree owns
// a node from addNode on.
#include <QString>

#include <list>

class QMenu;
class QTreeWidgetItem;

namespace zrgui {

class ZRTreeCtrl;

class ZRTreeNode {
public:
    explicit ZRTreeNode(ZRTreeNode* parent);
    ZRTreeNode(const ZRTreeNode&) = delete;
    ZRTreeNode& operator=(const ZRTreeNode&) = delete;
    virtual ~ZRTreeNode();

    // Appends "Expand all" and "Collapse all" with the tree's ids (an id of -1 is left out).
    virtual void createContextMenu(QMenu* menu);
    virtual const QString& getName() const = 0;
    // New child nodes whose parent is this node; the tree takes them over.
    virtual std::list<ZRTreeNode*> createChildren() = 0;
    virtual bool canBeDragged() const { return true; }
    // A new node equal to this one, without parent.
    virtual ZRTreeNode* clone() const = 0;
    virtual bool isChecked() const { return m_bChecked; }
    virtual void setCheck(bool checked) { m_bChecked = checked; }
    virtual int getImageIndex() const { return -1; }
    virtual int getSelectedImageIndex() const { return -1; }
    virtual void setExpanded(bool expanded) { m_bExpanded = expanded; }
    virtual bool getExpanded() const { return m_bExpanded; }

    void setRawNode(QTreeWidgetItem* item) { m_pItem = item; }
    QTreeWidgetItem* getRawNode() const { return m_pItem; }
    ZRTreeNode* getParentNode() const { return m_pParent; }
    void setTreeCtrl(ZRTreeCtrl* tree) { m_pTree = tree; }
    ZRTreeCtrl* getTreeCtrl() const { return m_pTree; }
    void editLabel();
    // Opens (expand true) or closes the node's item when force is set or the node is remembered expanded;
    // recursive goes on with every child alike.
    void expand(bool open, bool recursive, bool force);

private:
    QTreeWidgetItem* m_pItem = nullptr;
    ZRTreeNode* m_pParent;
    ZRTreeCtrl* m_pTree = nullptr;
    bool m_bChecked = false;
    bool m_bExpanded = true;
};

} // namespace zrgui
