#pragma once
// The item browser of the main window: a splitter whose left pane is the search view (toolbar, search panel,
// item list, or the open item's form) and whose right pane is the category tree. It owns the preview mode's
// commands and relays the frame's and the tree's messages to its panes. Commands and their states are
// offered to the left pane, the right pane, then the splitter's own handlers.
#include "shell/ModeView.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace dataengine {
class Data;
class Entity;
}

namespace zrgui {
class ZRFocusGuard;
class ZRSplitterWnd;
}

namespace preview_mode {

class ItemTypesView;
class ListSearchView;
class PreviewHost;

class ListTreeSplitter : public ModeView {
    Q_OBJECT
public:
    enum : unsigned { ID_NEW = 32771, ID_SAVE = 32773, ID_EXIT = 32774, ID_DELETE = 32780, ID_EDIT = 33908,
                      ID_FILTER = 34036, ID_ASSIGN = 34037, ID_SEARCH = 34038, ID_RESET = 34039,
                      ID_DECRYPT_FILES = 34075, ID_ALL = 138, ID_NONE = 139, ID_MOVE_UP = 151,
                      ID_MOVE_DOWN = 34058 };
    static constexpr int MODE_PREVIEW = 120;

    ListTreeSplitter(dataengine::Data& data, PreviewHost& host, QWidget* parent = nullptr);
    ~ListTreeSplitter() override;

    ListSearchView* getLeftPane() const { return m_pLeft; }
    ItemTypesView* getRightPane() const { return m_pRight; }
    zrgui::ZRSplitterWnd* getSplitter() const { return m_pSplitter; }
    int getRightColumnWidth() const { return m_nRightColumnWidth; }

    // Runs a command as the frame does: only when its state says enabled.
    void executeCommand(unsigned id);
    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;
    // Brings the toolbar buttons and the tree's enabled state in line with the command states.
    void updateCommandUI();

    // A new item of a form the user chooses; false when there is none or the user cancelled.
    bool createNewItem(dataengine::Entity& item);
    void deleteSelectedItems();

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isFormShown() const;
    // Closes the open item (asking whether to save); false when it stays open.
    bool closeOpenItem();
    // A run stopped to open an item left the list unfinished: it runs again.
    void finishStoppedRun();
    void sendToDescendants(zrplatform::UINT message, zrplatform::WPARAM wParam, zrplatform::LPARAM lParam);
    void setTreeMode(int mode);
    void onEditUserEntity(int id);

    dataengine::Data& m_Data;
    zrgui::ZRSplitterWnd* m_pSplitter;
    ListSearchView* m_pLeft;
    ItemTypesView* m_pRight;
    std::unique_ptr<zrgui::ZRFocusGuard> m_pFocusGuard;
    int m_nRightColumnWidth = 200;
    QTimer m_UpdateTimer;
};

} // namespace preview_mode
