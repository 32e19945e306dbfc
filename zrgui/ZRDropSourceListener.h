#pragma once

class QWidget;

namespace zrgui {

// A window that drags files out of the program.
class ZRDropSourceListener {
public:
    virtual ~ZRDropSourceListener() = default;
    // The window the drag starts from.
    virtual QWidget* getSourceWindow() { return nullptr; }
    // A drag has ended, dropped or cancelled.
    virtual void onAfterDragAndDrop() {}
};

} // namespace zrgui
