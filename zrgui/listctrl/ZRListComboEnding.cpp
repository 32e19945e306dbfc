/*
 * Decides when a combo editor is over by filtering the events of the combo, its view and its
 * popup. Enter, Escape or focus loss on the combo ends it directly, a closing popup through
 * endLater. Both meet in end, which does not test m_Ended itself: eventFilter and the timer check
 * it first.
 */
#include "zrgui/listctrl/ZRListComboEnding.h"

#include "zrgui/listctrl/ZRListCtrl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace zrlistctrl {

ZRListComboEnding::ZRListComboEnding(QComboBox* combo, ZRListCtrl* list, std::function<void()> commit)
    : QObject(combo), m_pCombo(combo), m_pList(list), m_Commit(std::move(commit))
{
    combo->installEventFilter(this);
}

void ZRListComboEnding::watchPopup()
{
    m_pCombo->view()->installEventFilter(this);
    m_pPopup = m_pCombo->view()->parentWidget();
    m_pPopup->installEventFilter(this);
}

bool ZRListComboEnding::eventFilter(QObject* watched, QEvent* event)
{
    if (m_Ended)
        return false;
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (keyEvent) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape && watched != m_pCombo)
            m_EscapePressed = true;
        if (watched == m_pCombo && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
            event->accept();
            // The override is only claimed, so no shortcut takes the key; the key press that
            // follows does the ending.
            if (event->type() == QEvent::KeyPress)
                end(key == Qt::Key_Escape, true);
            return true;
        }
    } else if (watched == m_pPopup && event->type() == QEvent::Hide) {
        // The combo takes the chosen item only after its list has closed.
        endLater(m_EscapePressed);
    } else if (watched == m_pCombo && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        const bool ownList = m_pPopup != nullptr && static_cast<QWidget*>(m_pPopup)->isVisible();
        if (focus->reason() != Qt::PopupFocusReason && !ownList)
            end(false, false);
    }
    return false;
}

void ZRListComboEnding::endLater(bool cancel)
{
    // With this as context, the timer is dropped if the combo, which owns this object, dies first.
    QTimer::singleShot(0, this, [this, cancel] {
        if (!m_Ended)
            end(cancel, true);
    });
}

void ZRListComboEnding::end(bool cancel, bool focusToList)
{
    // Set before hide(), whose focus-out and popup events come back through eventFilter.
    m_Ended = true;
    m_pCombo->hide();
    // Deferred, because the combo may still be delivering the event, and m_Commit still has to
    // read it.
    m_pCombo->deleteLater();
    if (m_pList == nullptr)
        return;
    if (focusToList)
        m_pList->setFocus(Qt::OtherFocusReason);
    if (!cancel)
        m_Commit();
}

} // namespace zrlistctrl
