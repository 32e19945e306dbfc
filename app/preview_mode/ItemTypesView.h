#pragma once
// The right pane of the preview mode: the category tree, filling the view. It decides what the tree's check
// marks show and what a check does, by the tree mode: the search criteria's categories (filter), the
// selected items' categories (assign), or the open item's (item).
#include "dataengine/UserEntity.h"
#include "platform/MessageWindow.h"

#include <QWidget>

namespace dataengine {
class Data;
}

namespace preview_mode {

class CatsTreeCtrl;
class ListSearchView;
class PreviewHost;

class ItemTypesView : public QWidget, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    ItemTypesView(dataengine::Data& data, PreviewHost& host, QWidget* parent = nullptr);
    ~ItemTypesView() override;

    CatsTreeCtrl* getTree() const { return m_pTree; }
    void setListView(ListSearchView* listView);
    int getTreeMode() const;
    // The previous mode.
    int setTreeMode(int mode);
    void refreshChecks(int previousMode);
    void showItem(const dataengine::Entity& item);
    void restoreTreeMode();
    void checkAll(bool all);
    void moveCategory(bool up);
    zrcommon::ZRBitMask getCheckedMask() const;
    // Disabling first clears every check mark.
    void enableTree(bool enable);
    const dataengine::Entity& getItem() const { return m_Item; }

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isFormVisible() const;
    void onCategoryChecked(const zrcommon::ZRBitMask& mask, bool checked);
    void restoreExpansion();

    dataengine::Data& m_Data;
    PreviewHost& m_Host;
    CatsTreeCtrl* m_pTree;
    ListSearchView* m_pListView = nullptr;
    dataengine::Entity m_Item;
    int m_nSavedMode = 0;
};

} // namespace preview_mode
