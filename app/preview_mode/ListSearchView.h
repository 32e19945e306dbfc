#pragma once
// The left pane of the preview mode. It shows the item browser (list toolbar, search panel, item list) or,
// while an item is open, the form. It turns search changes into runs of the sort/filter worker and answers
// the main frame's questions about the form.
#include "common/ZRBitMask.h"
#include "platform/MessageWindow.h"

#include <QWidget>

#include <functional>
#include <map>

class QAction;

namespace dataengine {
class Data;
}

namespace dataengine {
class Entity;
}

namespace dataview {
class DataDialog;
class TitleBar;
}

namespace zrgui {
class ZRTrueColorToolBar;
}

namespace preview_mode {

class ItemTypesView;
class PreviewHost;
class SearchPanel;
class UserDataList;

class ListSearchView : public QWidget, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    ListSearchView(dataengine::Data& data, PreviewHost& host, QWidget* parent = nullptr);
    ~ListSearchView() override;

    UserDataList* getList() const { return m_pList; }
    SearchPanel* getSearchPanel() const { return m_pSearchPanel; }
    zrgui::ZRTrueColorToolBar* getListToolBar() const { return m_pListToolBar; }
    zrgui::ZRTrueColorToolBar* getFormToolBar() const { return m_pFormToolBar; }
    dataview::DataDialog* getForm() const { return m_pForm; }
    dataview::TitleBar* getTitleBar() const { return m_pTitleBar; }
    QAction* getToolBarAction(unsigned id) const;

    // Toolbar commands go to the routing view (the splitter); WM_APP_EDIT_ITEM is posted to it.
    void setCommandSink(std::function<void(unsigned)> sink) { m_CommandSink = std::move(sink); }
    void setSplitterWindow(zrplatform::HWND splitter) { m_hSplitter = splitter; }
    void setTreePane(ItemTypesView* treePane);
    // Opens an item (new or stored) in the form; false, after telling the user, when it has too many fields.
    bool showItem(dataengine::Entity item);
    // Closes the form, asking whether to save a changed item: QMessageBox::Yes when the list is shown
    // again, QMessageBox::Cancel when the form stays.
    int closeItem();
    void setTreeModeButton(int mode);
    void refreshList(int hint);
    zrcommon::ZRBitMask getSelectionCategories();
    zrcommon::ZRBitMask getCheckedCategories() const;
    int getTreeMode() const;
    void rememberSelection();
    bool isFormShown() const;
    // Asks each toolbar button's state of the routing view.
    void updateToolBar(const std::function<bool(unsigned id, bool& checked)>& enabledState);

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildListToolBar();
    void buildFormToolBar();
    void addToolBarButton(zrgui::ZRTrueColorToolBar* toolBar, unsigned id, const char* prompt, const char* name);
    bool saveShownItem();
    void setFaceShown(bool form);
    void applySettings();
    void applyListFont();
    void layoutFaces();
    void onDoubleClick();

    dataengine::Data& m_Data;
    PreviewHost& m_Host;
    zrgui::ZRTrueColorToolBar* m_pListToolBar;
    SearchPanel* m_pSearchPanel;
    UserDataList* m_pList;
    zrgui::ZRTrueColorToolBar* m_pFormToolBar;
    dataview::TitleBar* m_pTitleBar;
    dataview::DataDialog* m_pForm;
    ItemTypesView* m_pTreePane = nullptr;
    std::map<unsigned, QAction*> m_Actions;
    QAction* m_pSearchAction = nullptr;
    std::function<void(unsigned)> m_CommandSink;
    zrplatform::HWND m_hSplitter = 0;
};

} // namespace preview_mode
