/*
 * Node operations that need the tree: menu entries, label editing, and opening or closing items.
 * Each does nothing until the node has a tree, and touching its own item also needs that item to
 * be set.
 */
#include "zrgui/ZRTreeNode.h"

#include "zrgui/ZRTreeCtrl.h"

#include <QMenu>

namespace zrgui {

ZRTreeNode::ZRTreeNode(ZRTreeNode* parent) : m_pParent(parent) {}

ZRTreeNode::~ZRTreeNode() = default;

void ZRTreeNode::createContextMenu(QMenu* menu)
{
    if (m_pTree == nullptr)
        return;
    if (m_pTree->getExpandAllCmd() != ZRTreeCtrl::NO_COMMAND)
        menu->addAction(QStringLiteral("Expand all"))->setData(m_pTree->getExpandAllCmd());
    if (m_pTree->getCollapseAllCmd() != ZRTreeCtrl::NO_COMMAND)
        menu->addAction(QStringLiteral("Collapse all"))->setData(m_pTree->getCollapseAllCmd());
}

void ZRTreeNode::editLabel()
{
    if (m_pItem != nullptr && m_pTree != nullptr)
        m_pTree->editNodeLabel(this);
}

void ZRTreeNode::expand(bool open, bool recursive, bool force)
{
    if (m_pItem != nullptr && m_pTree != nullptr && (force || getExpanded()))
        m_pTree->expandRawNode(m_pItem, open);
    // Runs even when this node's own item was skipped: expand(true, true, false) on a node
    // remembered as closed leaves it closed, yet opens the children below it that are remembered
    // as expanded.
    if (recursive && m_pTree != nullptr) {
        for (ZRTreeNode* child : m_pTree->getChildren(this))
            child->expand(open, recursive, force);
    }
}

} // namespace zrgui
