#pragma once
// The preview surface: the printout's current page centred on grey, with scroll bars when the page is
// larger than the window. It draws a page once the rows that reach it are laid out; a printout that fails
// while drawing leaves the surface grey.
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
    // printout never freezes the window: `firstPageLaidOut` tells when page 1 shows, while the pages are still
    // being counted; `prepared` or `preparationFailed` tells the end.
    void prepare();
    // Lays out at once what is left of a layout under way.
    void finishPreparing();
    void setScale(int percent);
    void updateScrollBars();
    // Whether the current page is laid out, and so shows.
    bool canDraw() const;

signals:
    void firstPageLaidOut();
    void prepared();
    void preparationFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Lays out body rows for at most `budgetMs` (all that are left when negative).
    void prepareSlice(int budgetMs);
    void showFirstPageOnceLaidOut();
    // The current page's size in pixels of a context set up for the preview.
    zrplatform::SIZE pageSizeInPixels(zrplatform::DeviceContext& dc) const;

    printengine::ZRPrintout* m_pPrintout;
    QTimer m_Preparing;
    bool m_bStarted = false;
    bool m_bFirstPageLaidOut = false;
};

} // namespace printview
