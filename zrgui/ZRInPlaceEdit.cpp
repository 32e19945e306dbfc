/*
 * A line edit that takes its own keys and turns Enter and Escape into a queued signal. Keys pass
 * first through event, which claims shortcuts and swallows Tab, and then reach keyPressEvent.
 */
#include "zrgui/ZRInPlaceEdit.h"

#include <QKeyEvent>
#include <QMetaObject>

namespace zrgui {

ZRInPlaceEdit::ZRInPlaceEdit(QWidget* parent) : QLineEdit(parent) {}

ZRInPlaceEdit::~ZRInPlaceEdit() = default;

bool ZRInPlaceEdit::event(QEvent* event)
{
    // Every key comes here: no shortcut, default button or focus chain takes it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the key on as an ordinary key press.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // QWidget::event would move the focus on these keys before keyPressEvent saw them.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void ZRInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        postEndEdit(false);
        break;
    case Qt::Key_Escape:
        postEndEdit(true);
        break;
    default:
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ZRInPlaceEdit::postEndEdit(bool cancel)
{
    // With this as the context object, a queued call is dropped if the editor is destroyed first.
    QMetaObject::invokeMethod(this, [this, cancel] { emit endEditLabelNow(cancel); }, Qt::QueuedConnection);
}

} // namespace zrgui
