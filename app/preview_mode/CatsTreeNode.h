#pragma once
// A node of the category tree: a copy of its category and a checked flag. In filter mode its check mark is
// whether the search criteria hold its category; a click on it reaches the splitter as
// WM_APP_CATEGORY_CHECKED. Its expansion is stored in the category, so it lives in the database.
#include "dataengine/Category.h"
#include "zrgui/ZRTreeNode.h"

namespace preview_mode {

class CatsTreeCtrl;

class CatsTreeNode : public zrgui::ZRTreeNode {
public:
    CatsTreeNode(dataengine::Category category, zrgui::ZRTreeNode* parent);
    ~CatsTreeNode() override;

    void createContextMenu(QMenu* menu) override;
    const QString& getName() const override { return m_sName; }
    std::list<zrgui::ZRTreeNode*> createChildren() override;
    // Only while Ctrl is held.
    bool canBeDragged() const override;
    zrgui::ZRTreeNode* clone() const override;
    bool isChecked() const override;
    void setCheck(bool checked) override;
    int getImageIndex() const override;
    int getSelectedImageIndex() const override { return getImageIndex(); }
    void setExpanded(bool expanded) override;
    bool getExpanded() const override { return m_Category.isExpanded(); }

    const dataengine::Category& getCategory() const { return m_Category; }
    void setCategory(const dataengine::Category& category);
    // The flag alone, as the tree sets it from a mask.
    void setCheckedFlag(bool checked) { m_bChecked = checked; }

private:
    CatsTreeCtrl* getCatsTree() const;

    dataengine::Category m_Category;
    QString m_sName;
    bool m_bChecked = false;
};

} // namespace preview_mode
