#pragma once
// The header of a sorted list: it keeps the sort column and order and shows the sort mark on that column.
#include <QHeaderView>

namespace zrgui {

class ZRSortedListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ZRSortedListHeader(QWidget* parent = nullptr);
    ~ZRSortedListHeader() override;

    const int& getSortColumn() const { return m_nSortColumn; }
    // 1 ascending, 0 descending.
    int getSortOrder() const { return m_nAscending; }
    // Records the new sort column (-1 none) and order and shows the mark; returns the previous column.
    int SetSortImage(int column, int ascending);

    QSize sizeHint() const override;

signals:
    // The user let go of a column border that was dragged.
    void endTrack();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bPressed = false;
    bool m_bTracking = false;
    int m_nSortColumn = -1;
    int m_nAscending = 1;
};

} // namespace zrgui
