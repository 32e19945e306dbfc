/*
 * Runs one edit session over two child widgets by watching the application's focus changes. A key
 * in the text part, the focus leaving or a finished dialog ends it. All three reach finish, which
 * acts once and reports the handler's text to the list.
 */
#include "zrgui/listctrl/ZRListEditWithButtonCtrl.h"

#include "zrgui/listctrl/ZRCellEditBtn.h"
#include "zrgui/listctrl/ZRListButton.h"
#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

#include <QApplication>
#include <QTimer>

namespace zrlistctrl {

ZRListEditWithButtonCtrl::ZRListEditWithButtonCtrl(ZRListCtrl* list, bool readOnly, ZRCellDlg* dialog,
                                                   ZRCellEditBtn* cell, QWidget* parent)
    : QWidget(parent),
      m_pList(list),
      m_pCell(cell),
      m_pEdit(new ZRListEditCtrl(list, cell, this, this)),
      m_pButton(new ZRListButton(dialog, this)),
      m_ReadOnly(readOnly)
{
    m_pEdit->setReadOnly(readOnly);
    connect(qApp, &QApplication::focusChanged, this, &ZRListEditWithButtonCtrl::onFocusChanged);
    connect(m_pButton, &ZRListButton::dialogFinished, this, &ZRListEditWithButtonCtrl::onDialogFinished);
}

void ZRListEditWithButtonCtrl::setEditText(const QString& text)
{
    m_pEdit->setText(text);
    // Makes a text longer than the line show its beginning.
    m_pEdit->setCursorPosition(0);
}

void ZRListEditWithButtonCtrl::setButtonValue(void* value)
{
    m_pButton->setValue(value);
}

void ZRListEditWithButtonCtrl::focusEdit()
{
    m_pEdit->setFocus(Qt::OtherFocusReason);
}

void ZRListEditWithButtonCtrl::resizeEvent(QResizeEvent*)
{
    // The division's remainder goes to the text part: a width of 100 gives 67 for the text and 33
    // for the button, without a gap.
    const int third = width() / 3;
    m_pEdit->setGeometry(0, 0, width() - third, height());
    m_pButton->setGeometry(width() - third, 0, third, height());
}

void ZRListEditWithButtonCtrl::onFocusChanged(QWidget* old, QWidget* now)
{
    if (m_Ended)
        return;
    const bool leftEdit = old == m_pEdit && now != m_pButton;
    const bool leftButton = old == m_pButton && !m_pButton->isDialogOpen();
    if (!leftEdit && !leftButton)
        return;
    // After the focus change is complete, as a posted end would be.
    QTimer::singleShot(0, this, [this] {
        // Checked again because a dialog may have opened, or a key ended the session, before the
        // timer fired.
        if (!m_Ended && !m_pButton->isDialogOpen())
            endEditing(false, false);
    });
}

void ZRListEditWithButtonCtrl::onDialogFinished()
{
    if (m_Ended)
        return;
    // The handler has to hold the dialog's value before finish reads it back for the report.
    m_pCell->OnDialogFinished(m_pButton->getValue());
    // The dialog's value is the cell's now, not the text part's.
    finish(true, false, true);
}

void ZRListEditWithButtonCtrl::endEditing(bool cancel, bool focusToList)
{
    // A read-only text part still reports, but its text is not written to the handler.
    finish(!cancel, !cancel && !m_ReadOnly, focusToList);
}

void ZRListEditWithButtonCtrl::finish(bool report, bool takeTypedText, bool focusToList)
{
    if (m_Ended)
        return;
    // Set before hide(), which can move the focus and call onFocusChanged again.
    m_Ended = true;
    if (takeTypedText)
        m_pCell->setValue(m_pEdit->text());
    hide();
    deleteLater();
    if (m_pList == nullptr)
        return;
    if (focusToList)
        m_pList->setFocus(Qt::OtherFocusReason);
    if (report)
        m_pList->onListItemChanged(m_pCell->getRow(), m_pCell->getCol(), m_pCell->getValueStr());
}

} // namespace zrlistctrl
