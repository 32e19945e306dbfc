#pragma once
// The preview surface: the printout's current page centred on grey, with scroll bars when the page is
// larger than the window. It draws nothing until the printout is prepared; a printout that fails while
// drawing leaves the surface grey.
#include <QAbstractScrollArea>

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

    void prepare();
    void setScale(int percent);
    void updateScrollBars();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool canDraw() const;
    // The current page's size in pixels of a context set up for the preview.
    zrplatform::SIZE pageSizeInPixels(zrplatform::DeviceContext& dc) const;

    printengine::ZRPrintout* m_pPrintout;
};

} // namespace printview
