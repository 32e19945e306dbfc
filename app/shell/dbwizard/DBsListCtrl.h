#pragma once
// The base of the wizard's two lists: one model shown as large icons, as a list or as details, chosen in a
// context menu and kept in the profile; tooltips per cell; the wizard data the rows stand for.
#include "shell/dbwizard/DBsListModel.h"

#include <QWidget>

#include <initializer_list>

class DBWizardData;
class QAbstractItemView;
class QListView;
class QMenu;
class QStackedLayout;
class QTreeView;

namespace dbwizard {

class DBsListCtrl : public QWidget {
    Q_OBJECT
public:
    enum ViewCode { VIEW_ICONS = 2, VIEW_LIST = 3, VIEW_DETAILS = 4 };
    enum ImageIndex { IMAGE_DATABASE = 0, IMAGE_MISSING_DATABASE = 1, IMAGE_TEMPLATE = 2 };
    // Longest tooltip text shown.
    static constexpr int TOOLTIP_LENGTH = 80;

    explicit DBsListCtrl(QWidget* parent = nullptr);
    ~DBsListCtrl() override;

    // Binds the data and applies the stored view.
    virtual void init(DBWizardData* data);
    // The view commands 2, 3 and 4; others are ignored. The point is in the control's coordinates.
    virtual void onMenuCommand(int command, const QPoint& point);
    virtual void addMenuItems(QMenu& menu, const QPoint& point);
    virtual QString getToolTipText(int row, int column) const;
    // The profile value that keeps this list's view.
    virtual QString getViewProfileName() const = 0;

    void setView(int code);
    int getView() const { return m_nView; }
    bool isInitialised() const { return m_bInitialised; }

    int getItemCount() const { return m_Model.rowCount(); }
    int getItemData(int row) const { return m_Model.getId(row); }
    QString getItemText(int row, int column) const { return m_Model.getText(row, column); }
    // -1 without a selection.
    int getSelectedRow() const;
    void selectRow(int row);
    // The row under a point of the control; -1 when there is none.
    int rowAt(const QPoint& point) const;
    // What a hovered cell shows: the list's own tooltip text, else the cell's text, cut to TOOLTIP_LENGTH.
    QString toolTipAt(const QPoint& point) const;
    QAbstractItemView* activeView() const;
    // Shows the view menu at the point (the control's coordinates) and carries out the chosen command.
    void showMenu(const QPoint& point);

signals:
    void itemClicked();
    void itemDoubleClicked();

protected:
    virtual void onColumnClick(int column) = 0;
    // Records the clicked column and flips the shared direction switch; answers the switch.
    bool startColumnSort(int column);
    // Sorts the rows by a key of their ids, ascending or descending; the selection stays on its entry.
    template <class KeyOf>
    void sortItems(bool descending, KeyOf keyOf)
    {
        sortRows([&](int first, int second) {
            return descending ? keyOf(second) < keyOf(first) : keyOf(first) < keyOf(second);
        });
    }
    void sortRows(const std::function<bool(int, int)>& less);
    void setInitialised() { m_bInitialised = true; }
    void setColumnWidths(std::initializer_list<int> widths);
    bool eventFilter(QObject* watched, QEvent* event) override;

    DBWizardData* m_pData = nullptr;
    DBsListModel m_Model;

private:
    QStackedLayout* m_pStack = nullptr;
    QListView* m_pListView = nullptr;
    QTreeView* m_pTreeView = nullptr;
    int m_nView = VIEW_ICONS;
    bool m_bInitialised = false;
};

} // namespace dbwizard
