#pragma once
// The item list of the preview mode: a virtual report list over the sort/filter worker's result, read one
// row at a time under the engine's mutex. It builds its columns from the search criteria (one form's
// description fields when all checked categories hold items of that form), keeps widths and the sort
// column per database and form, starts the worker and shows its progress, keeps the selection across runs,
// and is the drag source of items in assign mode.
#include "dataengine/SortCriteria.h"
#include "dataengine/UserEntity.h"
#include "platform/MessageWindow.h"
#include "preview_mode/UpdateProgressDlg.h"
#include "zrgui/ZRSortedListTempl.h"

#include <QPointer>

#include <functional>
#include <list>
#include <memory>
#include <vector>

class QMenu;

namespace dataengine {
class Data;
class Properties;
}

namespace preview_mode {


class UserDataList : public zrgui::ZRSortedListTempl<dataengine::UserEntity>, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    // The clipboard format of dragged items: their ids as UTF-8 text, blank-separated, NUL-terminated.
    static const char* const ITEMS_FORMAT;
    static QByteArray makeItemsPayload(const std::list<int>& ids);

    // Context menu commands.
    enum : unsigned { ID_DELETE = 32780, ID_EDIT = 33908, ID_OPEN_ALL_LINKS = 148, ID_MAIL_ALL = 149,
                      ID_OPEN_VISIBLE_LINKS = 150, ID_MAIL_VISIBLE = 151 };

    UserDataList(dataengine::Data& data, QWidget* parent = nullptr);
    ~UserDataList() override;

    // The window title (the profile section), the images, the columns and the sort state.
    void create();
    // Who answers the tree mode (the parent view); TREE_MODE_FILTER without one.
    void setTreeModeQuery(std::function<int()> query) { m_TreeModeQuery = std::move(query); }
    // Where 32780 and 33908 of the context menu go (the splitter).
    void setCommandSink(std::function<void(unsigned)> sink) { m_CommandSink = std::move(sink); }

    // Flags 2 rebuilds the result from all items, 1 re-sorts the current result; the hint is read when the
    // run has finished.
    void startSortFilter(int flags, int hint);
    int getItemId(int row);
    dataengine::SortCriteria getSortInfo();
    // Keeps the selected rows' items to select them again when the next run has finished.
    void rememberSelection();
    bool isCommonFormMode() const { return m_bCommonFormMode; }
    // The item ids of the selected rows, top to bottom.
    std::list<int> getSelectedItemIds();
    // Visits the items of the selected rows, top to bottom, under the engine's mutex.
    void forEachSelectedItem(const std::function<void(dataengine::UserEntity&)>& visit);
    UpdateProgressDlg* getProgressDlg() const { return m_pProgressDlg; }
    int getRunHint() const { return m_nRunHint; }

    // The menu for the current selection (see the command ids); null when nothing is selected.
    QMenu* buildContextMenu();
    void onContextMenuCommand(unsigned command);

    std::wstring getProfileSection() const override;
    bool getCellData(int row, int column, zrgui::CellData& data) override;
    bool getCellTextChunks(int row, int column, zrgui::CellData& data) override;
    void setItems(const std::vector<dataengine::UserEntity>& items) override;
    void sortItems() override;
    bool getItemCellData(int column, const dataengine::UserEntity& item, zrgui::CellData& data) override;
    int getItemCount() override;
    void fillList() override;
    void refresh() override { sortItems(); }

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

signals:
    // The rows are those of a finished run and the selection is restored.
    void listFilled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void buildColumns();
    void onFilterProgress(int percent, bool finished);
    void restoreSelection();
    void closeProgressDlg();
    int getTreeMode() const;
    void restartSortFilter(int flags, int hint);
    // The item of a row of the current result; call with the engine's mutex held.
    dataengine::UserEntity* itemAtRow(int row);
    uint32_t itemIdentifier(const dataengine::UserEntity& item) const override;
    bool lessThan(const dataengine::UserEntity& a, const dataengine::UserEntity& b, int column) const override;

    dataengine::Data& m_Data;
    QPointer<UpdateProgressDlg> m_pProgressDlg;
    bool m_bCommonFormMode = false;
    int m_nCommonFormId = -1;
    // The properties the columns were built with: their GUID names the common form's profile section.
    std::shared_ptr<const dataengine::Properties> m_pProperties;
    std::wstring m_sDateTimeMask;
    std::vector<int> m_RememberedIds; // the result's keys (sql ids) of the rows to select again
    int m_nRunHint = 0;
    // A request made while a restart waits for the running worker; its flags are those of all such requests.
    struct QueuedRun {
        bool queued = false;
        int flags = 0;
        int hint = 0;
    };
    bool m_bWaitingForWorker = false;
    QueuedRun m_QueuedRun;
    std::function<int()> m_TreeModeQuery;
    std::function<void(unsigned)> m_CommandSink;
    std::unique_ptr<QMenu> m_pContextMenu;
};

} // namespace preview_mode
