/*
 * Each node answers the tree control from its own copy of a category and passes changes outward.
 * Children are made on demand from what the tree hands over, a check is sent to the tree's check
 * receiver, and an expansion is written to the data engine. The tree is looked up anew on every
 * such call, and a node without one returns a neutral value instead.
 */
#include "preview_mode/CatsTreeNode.h"

#include "dataengine/Data.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "dataview/AutosavePause.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/TreeModes.h"

#include <QMenu>

namespace preview_mode {

using dataengine::Category;

// The name is read from m_Category, not from the parameter, which has been moved from by then.
// This relies on m_Category being declared before m_sName.
CatsTreeNode::CatsTreeNode(Category category, ZRTreeNode* parent)
    : ZRTreeNode(parent), m_Category(std::move(category)), m_sName(QString::fromStdWString(m_Category.getName()))
{
}

CatsTreeNode::~CatsTreeNode() = default;

// Name and category change together, since getName returns the cached string and not the
// category's own.
void CatsTreeNode::setCategory(const Category& category)
{
    m_Category = category;
    m_sName = QString::fromStdWString(category.getName());
}

CatsTreeCtrl* CatsTreeNode::getCatsTree() const
{
    return static_cast<CatsTreeCtrl*>(getTreeCtrl());
}

void CatsTreeNode::createContextMenu(QMenu* menu)
{
    ZRTreeNode::createContextMenu(menu);
    CatsTreeCtrl* tree = getCatsTree();
    if (tree == nullptr)
        return;
    // Outside filter mode All, No and Delete stay visible but disabled, while the two move
    // commands are left out altogether.
    const bool filter = tree->getMode() == TREE_MODE_FILTER;
    auto add = [menu](const char* text, unsigned id, bool enabled) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(id);
        action->setEnabled(enabled);
    };
    menu->addSeparator();
    add("All categories", CatsTreeCtrl::ID_ALL, filter);
    add("No categories", CatsTreeCtrl::ID_NONE, filter);
    menu->addSeparator();
    add("Add new category", CatsTreeCtrl::ID_ADD, true);
    add("Delete category", CatsTreeCtrl::ID_DELETE, filter);
    add("Rename category", CatsTreeCtrl::ID_RENAME, true);
    if (filter) {
        menu->addSeparator();
        add("Move up", CatsTreeCtrl::ID_MOVE_UP, true);
        add("Move down", CatsTreeCtrl::ID_MOVE_DOWN, true);
    }
    menu->addSeparator();
    add("Open all links", CatsTreeCtrl::ID_OPEN_LINKS, true);
    add("Write e-mail to all", CatsTreeCtrl::ID_MAIL, true);
    menu->addSeparator();
    add("Properties", CatsTreeCtrl::ID_PROPERTIES, true);
}

std::list<zrgui::ZRTreeNode*> CatsTreeNode::createChildren()
{
    std::list<zrgui::ZRTreeNode*> children;
    CatsTreeCtrl* tree = getCatsTree();
    if (tree == nullptr)
        return children;
    for (Category& child : tree->takeChildren(m_Category))
        children.push_back(new CatsTreeNode(std::move(child), this));
    return children;
}

bool CatsTreeNode::canBeDragged() const
{
    CatsTreeCtrl* tree = getCatsTree();
    return tree != nullptr && tree->getCurrentModifiers().testFlag(Qt::ControlModifier);
}

zrgui::ZRTreeNode* CatsTreeNode::clone() const
{
    return new CatsTreeNode(m_Category, getParentNode());
}

// In filter mode m_bChecked is ignored, so a check shows only once the search criteria hold the
// category.
bool CatsTreeNode::isChecked() const
{
    CatsTreeCtrl* tree = getCatsTree();
    if (tree == nullptr)
        return false;
    if (tree->getMode() != TREE_MODE_FILTER)
        return m_bChecked;
    return tree->isSearched(m_Category);
}

void CatsTreeNode::setCheck(bool checked)
{
    m_bChecked = checked;
    CatsTreeCtrl* tree = getCatsTree();
    if (tree == nullptr)
        return;
    // The receiver gets the address of this local string, so the message has to be sent, not
    // posted, and the receiver must copy the mask before it returns.
    std::wstring mask = m_Category.getValue().getMask();
    zrplatform::sendMessage(tree->getCheckReceiver(), zrplatform::WM_APP_CATEGORY_CHECKED,
                            reinterpret_cast<zrplatform::WPARAM>(&mask), checked ? 1 : 0);
}

int CatsTreeNode::getImageIndex() const
{
    CatsTreeCtrl* tree = getCatsTree();
    if (tree == nullptr)
        return -1;
    // A category with icon id 0 takes the default: with a default of 12, the image asked for is
    // that of icon 12.
    return tree->getIconImage(m_Category.getIconId() != 0 ? m_Category.getIconId() : tree->getDefaultIconId());
}

void CatsTreeNode::setExpanded(bool expanded)
{
    CatsTreeCtrl* tree = getCatsTree();
    if (tree == nullptr)
        return;
    const dataview::AutosavePause pause(tree->getData());
    // The flag is set in the node's copy first, because that copy is what updateCategory receives;
    // the pause lasts until after the update.
    m_Category.expanded = expanded;
    tree->getData().updateCategory(m_Category);
}

} // namespace preview_mode
