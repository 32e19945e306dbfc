/*
 * Draws a field's caption in the colours the form gives for it and passes mouse presses to the
 * form, so that pressing the label acts like pressing the form at that spot. A right press is
 * first sent on as a left one, and then the owner fills the menu and receives the chosen command.
 */
#include "dataview/DDStatic.h"

#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace dataview {

DDStatic::DDStatic(FieldCtrl* owner, QWidget* parent) : QLabel(parent), m_pOwner(owner)
{
    setAutoFillBackground(false);
    // paintEvent fills the background itself when there is a form.
    setAttribute(Qt::WA_NoSystemBackground);
    // A file's name shows as it is, not read as HTML.
    setTextFormat(Qt::PlainText);
}

void DDStatic::paintEvent(QPaintEvent* event)
{
    const DataDialog* form = m_pOwner != nullptr ? m_pOwner->getFormWindow() : nullptr;
    if (form != nullptr) {
        const DataDialog::ControlColors colours = form->getCaptionColors(m_pOwner);
        QPainter(this).fillRect(rect(), colours.background);
        // Setting a palette asks for another repaint, so doing it at every paint would keep the
        // label repainting without end.
        if (palette().color(foregroundRole()) != colours.text) {
            QPalette textColour = palette();
            textColour.setColor(foregroundRole(), colours.text);
            setPalette(textColour);
        }
    }
    QLabel::paintEvent(event);
}

void DDStatic::forwardLeftPress(const QMouseEvent& event)
{
    QWidget* form = parentWidget();
    if (form == nullptr)
        return;
    // The form expects its own coordinates, so the label's position is added to the point.
    const QPointF point = mapToParent(event.position());
    QMouseEvent press(QEvent::MouseButtonPress, point, mapToGlobal(event.position()), Qt::LeftButton, Qt::LeftButton,
                      event.modifiers());
    // sendEvent returns only after the form has handled the press, and the label may be gone by
    // then.
    QCoreApplication::sendEvent(form, &press);
}

void DDStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        forwardLeftPress(*event);
        return;
    }
    if (event->button() != Qt::RightButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Guards the two places where other code runs before this method goes on: the forwarded press
    // and the menu.
    const QPointer<DDStatic> self(this);
    const QPoint where = event->globalPosition().toPoint();
    forwardLeftPress(*event);
    if (self.isNull())
        return;
    // Taken here: the form window must not see the right press as one on its own surface.
    event->accept();
    // Without a parent the menu on the stack is not deleted along with the label.
    QMenu menu;
    m_pOwner->appendContextMenu(menu);
    QAction* chosen = menu.exec(where);
    // The menu's loop may have taken the field away.
    if (self.isNull())
        return;
    // A menu closed without a choice is reported as command 0.
    m_pOwner->onContextMenuCommand(chosen != nullptr ? chosen->data().toInt() : 0);
}

} // namespace dataview
