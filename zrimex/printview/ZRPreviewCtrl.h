#pragma once
// The preview surface: the printout's current page centred on grey, with scroll bars when the page is
// larger than the window. It draws nothing until the printout is prepared; a printout that fails while
// drawing leaves the surface grey.
#include <QAbstractScrollArea>
#include <QTimer>

namespace printengine {
class ZRPrintout;
}
namespace zrplatform {
class DeviceContext;
struct SIZE;
}

namespace printview {

class ZRPreviewCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The printout stays the caller's.
    explicit ZRPreviewCtrl(printengine::ZRPrintout* printout, QWidget* parent = nullptr);

    // Lays the printout out for the screen a slice at a time, between the window's events, so that a long
    // printout never freezes the window: `prepared` or `preparationFailed` tells the end.
    void prepare();
    // Lays out at once what is left of a layout under way.
    void finishPreparing();
    void setScale(int percent);
    void updateScrollBars();

signals:
    void prepared();
    void preparationFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Lays out body rows for at most `budgetMs` (all that are left when negative).
    void prepareSlice(int budgetMs);
    bool canDraw() const;
    // The current page's size in pixels of a context set up for the preview.
    zrplatform::SIZE pageSizeInPixels(zrplatform::DeviceContext& dc) const;

    printengine::ZRPrintout* m_pPrintout;
    QTimer m_Preparing;
    bool m_bStarted = false;
};

} // namespace printview
