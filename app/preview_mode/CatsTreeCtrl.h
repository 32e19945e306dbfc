#pragma once
// The category tree of the preview mode: the database's categories with icons and check boxes. Depending
// on its mode the check marks filter the item list, assign the selected items, or show and change the open
// item's categories. It edits the category hierarchy through the data engine and follows the engine's
// WM_APP_CATEGORY_CHANGED, never its own edits directly; it also takes items dragged from the item list.
#include "common/ZRBitMask.h"
#include "dataengine/Category.h"
#include "dataengine/SearchData.h"
#include "platform/MessageWindow.h"
#include "preview_mode/UserItemsDropTarget.h"
#include "zrgui/ZRTreeCtrl.h"

#include "dataview/AutosavePause.h"

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <vector>

namespace dataengine {
class Data;
}

namespace preview_mode {

class CatsTreeNode;

class CatsTreeCtrl : public zrgui::ZRTreeCtrl, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    enum : unsigned { ID_ADD = 134, ID_DELETE = 135, ID_EXPAND_ALL = 136, ID_COLLAPSE_ALL = 137, ID_ALL = 138,
                      ID_NONE = 139, ID_OPEN_LINKS = 148, ID_MAIL = 149, ID_MOVE_UP = 151, ID_PROPERTIES = 154,
                      ID_RENAME = 34052, ID_MOVE_DOWN = 34058 };

    CatsTreeCtrl(dataengine::Data& data, QWidget* parent = nullptr);
    ~CatsTreeCtrl() override;

    dataengine::Data& getData() const { return m_Data; }
    // Where a node's check reaches (the splitter) and who says whether the item form is shown.
    void setCheckReceiver(zrplatform::HWND receiver) { m_hCheckReceiver = receiver; }
    zrplatform::HWND getCheckReceiver() const { return m_hCheckReceiver; }
    void setFormShownQuery(std::function<bool()> query) { m_FormShownQuery = std::move(query); }
    bool isFormVisible() const { return m_FormShownQuery && m_FormShownQuery(); }

    bool init() override;
    // The previous mode.
    int setMode(int mode);
    int getMode() const { return m_nMode; }
    void reload();
    // The category's children in order, for its node to make.
    std::list<dataengine::Category> takeChildren(const dataengine::Category& category);
    // Whether the search criteria hold the category.
    bool isSearched(const dataengine::Category& category) const;
    void setChecks(const zrcommon::ZRBitMask& mask, bool expandChecked);
    void checkAll(bool all);
    zrcommon::ZRBitMask getCheckedMask() const;
    CatsTreeNode* findNode(const dataengine::Category& category) const;
    void moveSelected(bool up);
    // The image of a stored icon; -1 when it has none.
    int getIconImage(int iconId) const;
    int getDefaultIconId() const { return m_nDefaultIconId; }

    bool onEndLabelEdit(zrgui::ZRTreeNode* node, const QString& text) override;
    void onNodeDrop(zrgui::ZRTreeNode* dragged, zrgui::ZRTreeNode* target) override;
    void createContextMenu(QMenu* menu, zrgui::ZRTreeNode* node) override;
    void OnNodeContextMenu(unsigned command, zrgui::ZRTreeNode* node) override;

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyFont();
    std::optional<dataview::AutosavePause> pauseInItemMode();
    void onCategoryChanged(int kind, const dataengine::Category& category, const dataengine::Category& other);
    QString makeNewCategoryName();
    void deleteCategory(CatsTreeNode* node);
    void editProperties(CatsTreeNode* node);
    zrcommon::ZRBitMask subtreeMask(const dataengine::Category& category);
    // Expands every node on the path from the root to each target; `nodes` are all the tree's nodes.
    void expandPaths(const std::list<zrgui::ZRTreeNode*>& nodes, const std::vector<CatsTreeNode*>& targets);

    dataengine::Data& m_Data;
    UserItemsDropTarget m_DropTarget;
    std::map<int, int> m_IconMap; // stored icon id -> image
    int m_nDefaultIconId = 0;
    int m_nNameCounter = 0;
    int m_nMode;
    zrplatform::HWND m_hCheckReceiver = 0;
    std::function<bool()> m_FormShownQuery;
    // What a reload reads of the database once for all its nodes: a node per category cannot afford a walk
    // over every category, nor a copy of the properties, each.
    struct ReloadSnapshot {
        std::map<zrcommon::ZRBitMask, std::list<dataengine::Category>> children;
        dataengine::SearchData searched;
    };
    std::optional<ReloadSnapshot> m_Reload;
};

} // namespace preview_mode
