#pragma once
#include <QPoint>
#include <Qt>

class QMimeData;
class QWidget;

namespace zrgui {

// A window that takes dropped data.
class ZRDropTargetListener {
public:
    virtual ~ZRDropTargetListener() = default;
    // The effect to show while the data is dragged over the window.
    virtual Qt::DropAction canAcceptData(const QMimeData* /*data*/) { return Qt::IgnoreAction; }
    // The window to register.
    virtual QWidget* getTargetWindow() { return nullptr; }
    // Takes the drop at the point (the target window's coordinates); true when it was taken.
    virtual bool onDrop(const QMimeData* /*data*/, const QPoint& /*point*/) { return false; }
};

} // namespace zrgui
