/*
 * Leads Enter, Escape and, without a pair, the loss of focus into end, which hands over to the
 * pair or closes the line and reports its text. A claimed key arrives twice: event accepts it as a
 * shortcut override, then keyPressEvent acts on it.
 */
#include "zrgui/listctrl/ZRListEditCtrl.h"

#include "zrgui/listctrl/ZRCell.h"
#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditWithButtonCtrl.h"

#include <QKeyEvent>

namespace zrlistctrl {

ZRListEditCtrl::ZRListEditCtrl(ZRListCtrl* list, ZRCell* cell, ZRListEditWithButtonCtrl* pair, QWidget* parent)
    : QLineEdit(parent), m_pList(list), m_pCell(cell), m_pPair(pair)
{
    setTextMargins(2, 0, 2, 0);
}

bool ZRListEditCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            event->accept();
            return true;
        default:
            if (key->modifiers() & Qt::ControlModifier) {
                event->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void ZRListEditCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        end(false);
        return;
    case Qt::Key_Escape:
        event->accept();
        m_EscapePressed = true;
        end(true);
        return;
    default:
        QLineEdit::keyPressEvent(event);
        // A dialog around the list must not see a key the editor owns.
        event->accept();
    }
}

void ZRListEditCtrl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // In a pair the focus may just be moving to the button, which only the pair can tell.
    if (m_pPair == nullptr && !m_Ended)
        end(false);
}

void ZRListEditCtrl::end(bool cancel)
{
    if (m_pPair != nullptr) {
        m_pPair->endEditing(cancel, true);
        return;
    }
    if (m_Ended)
        return;
    // Set before hide(), which takes the focus away and re-enters focusOutEvent.
    m_Ended = true;
    // Read before hide() clears it. After a focus loss it is false, so the list does not pull the
    // focus back.
    const bool hadFocus = hasFocus();
    hide();
    deleteLater();
    if (m_pList == nullptr)
        return;
    if (hadFocus)
        m_pList->setFocus(Qt::OtherFocusReason);
    if (!cancel) {
        // The line is still readable here, as deleteLater() only schedules its deletion.
        const QString value = text();
        m_pCell->setValue(value);
        m_pList->onListItemChanged(m_pCell->getRow(), m_pCell->getCol(), value);
    }
}

} // namespace zrlistctrl
