/*
 * Runs a modal dialog on an untyped value that the button holds but does not own. The value goes
 * into the dialog before it runs and is replaced only after acceptance.
 */
#include "zrgui/listctrl/ZRListButton.h"

#include "zrgui/listctrl/ZRCellDlg.h"

#include <QPointer>

namespace zrlistctrl {

ZRListButton::ZRListButton(ZRCellDlg* dialog, QWidget* parent)
    : QPushButton(QStringLiteral("..."), parent), m_pDialog(dialog)
{
    // In a dialog, Enter could otherwise press this button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &ZRListButton::runDialog);
}

void ZRListButton::setValue(void* value)
{
    m_pValue = value;
}

void* ZRListButton::getValue() const
{
    return m_pValue;
}

bool ZRListButton::isDialogOpen() const
{
    return m_DialogOpen;
}

void ZRListButton::runDialog()
{
    if (m_pDialog == nullptr)
        return;
    m_DialogOpen = true;
    m_pDialog->setValue(m_pValue);
    QPointer<ZRListButton> self(this);
    const int result = m_pDialog->exec();
    // exec runs an event loop in which the button may be deleted; its members must not be touched
    // then.
    if (self == nullptr)
        return;
    if (result == QDialog::Accepted)
        m_pValue = m_pDialog->getValue();
    // Cleared before the signal, so slots see the dialog as closed.
    m_DialogOpen = false;
    emit dialogFinished();
}

} // namespace zrlistctrl
