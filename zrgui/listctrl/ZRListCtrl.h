#pragma once
// A report list whose cells can be edited in place. Every cell may carry a ZRCell handler that knows its
// value, its text and its editor. Rows are named by an identifier given when they are appended (rows are
// never removed, so a row's index stays). Editors that are always open follow their cells when a column is
// resized or the list scrolls. Owners derive from it and override onValueChange to react to edits.
#include <QString>
#include <QTableView>

#include <map>
#include <memory>

class QStandardItemModel;

namespace zrlistctrl {

class ZRCell;

class ZRListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit ZRListCtrl(QWidget* parent = nullptr);
    ~ZRListCtrl() override;

    void insertColumn(int column, const QString& heading, int width);
    int getRowCount() const;
    int getColumnCount() const;
    // The header's height plus every row's: owners size the list to its content with it.
    int getTotalHeight() const;

    // Appends a row with the identifier row and a label cell showing text in column.
    void addValue(const QString& text, int row, int column);
    // The list takes the handler. A cell keeps its first handler; a second one is deleted.
    void addCellHandler(int row, int column, ZRCell* cell);
    void setRowInteger(int row, int value);
    // -1 for a row without handlers.
    int getRowInteger(int row) const;
    void enable(int row, int column, bool enabled);
    void enableAll(bool enabled);

    void setValue(const QString& text, int row, int column);
    void setValue(const void* value, int row, int column);
    void setValue(int value, int row, int column);
    QString getValueStr(int row, int column) const;
    QString getRawValueStr(int row, int column) const;
    int getValueInt(int row, int column) const;

    // An editor reports the value it committed; called once per commit.
    void onListItemChanged(int rowIndex, int column, const QString& text);
    // The handler at a row index (not an identifier); null when there is none.
    ZRCell* getCellHandler(int rowIndex, int column) const;

protected:
    // The index of the first row carrying the identifier; the row count when none does.
    int getRowIndex(int row) const;
    // The default shows the value through the cell's handler.
    virtual void onValueChange(const QString& text, int row, int column);
    // The handler of the cell moves its editor into the cell's rectangle.
    void resizeCellControls(int rowIndex, int column);
    // Every handler moves its editor into its cell's rectangle, or hides it while the cell is not wholly
    // visible.
    void resizeAllControls();

    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowRecord {
        std::map<int, std::unique_ptr<ZRCell>> cells;
        int rowInteger = -1;
    };

    void onClick(const QModelIndex& index);
    void onColumnResized(int column);
    void showText(int rowIndex, int column, const QString& text);
    ZRCell* handlerOf(int row, int column) const;

    QStandardItemModel* m_pModel;
    std::map<int, RowRecord> m_Rows;
};

} // namespace zrlistctrl
