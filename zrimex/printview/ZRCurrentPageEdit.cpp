/*
 * Turns Return and the keypad's Enter into pageEntered and swallows Escape; accepting these keys
 * keeps them from the parent dialog, while other keys edit the text as usual.
 */
#include "zrimex/printview/ZRCurrentPageEdit.h"

#include <QKeyEvent>

namespace printview {

ZRCurrentPageEdit::ZRCurrentPageEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("ZRCurrentPageEdit"));
}

void ZRCurrentPageEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit pageEntered();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace printview
