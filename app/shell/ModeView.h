#pragma once
// The base of the main window's mode views (the designer and the item browser): a window that answers the
// frame's messages (its mode, whether it may close, to save, whether its form is shown) and is offered every
// command before the frame.
#include <QWidget>

#include <functional>

#include "platform/CommandTarget.h"
#include "platform/MessageWindow.h"

class ModeView : public QWidget, public zrplatform::MessageWindow, public zrplatform::CommandTarget {
public:
    explicit ModeView(QWidget* parent) : QWidget(parent) {}
    // Asked before the frame destroys the view; false keeps it (and the frame in its mode).
    virtual bool mayDestroy() { return true; }
};

// Makes the mode view for a mode (MODE_PREVIEW, MODE_DESIGN) as a child of the frame; null when that mode has
// no view yet.
using ModeViewFactory = std::function<ModeView*(QWidget* parent, int mode)>;
