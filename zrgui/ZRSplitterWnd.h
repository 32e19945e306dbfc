#pragma once
// The splitter of both modes: 5-pixel bars and a 1-pixel sunken border. A pane that draws an edge of its
// own (a framed widget or a nested splitter) is laid 1 pixel beyond its cell on every side, so that its
// edge lies under the border and the bars instead of doubling them.
#include <QSplitter>

namespace zrgui {

class ZRSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    explicit ZRSplitterWnd(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~ZRSplitterWnd() override;

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasOwnEdge(const QWidget* pane) const;
    void placePane(QWidget* pane);
};

} // namespace zrgui
