/*
 * Shows whether the sheet's password copy is empty and replaces that copy through a dialog. Data
 * runs one way: load turns the copy into a display, onChangePassword writes the copy and calls
 * load again, and save has nothing to gather.
 */
#include "shell/properties/SecurityPage.h"

#include "shell/properties/ChangePasswordDlg.h"
#include "shell/properties/PropertiesDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace properties {

SecurityPage::SecurityPage() : PropertiesPage(QStringLiteral("Security")) {}

void SecurityPage::initControls()
{
    auto* group = new QGroupBox(QStringLiteral("Password"), this);
    m_pPassword = new QLineEdit(group);
    m_pPassword->setReadOnly(true);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pChange = new QPushButton(QStringLiteral("Change"), group);
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_pPassword, 1);
    row->addWidget(m_pChange);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(m_pChange, &QPushButton::clicked, this, &SecurityPage::onChangePassword);
}

void SecurityPage::load()
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    // Placeholders only: the field never holds the password, nor tells its length.
    m_pPassword->setText(sheet->getPasswordCopy().empty() ? QString() : QStringLiteral("******"));
}

void SecurityPage::onChangePassword()
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    ChangePasswordDlg dialog(sheet->getPasswordCopy(), this);
    // Cancel leaves the password copy and the display as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The copy must change before load reads it: a first password turns the empty field into six
    // asterisks, an empty one clears it.
    sheet->setPasswordCopy(dialog.getNewPassword());
    load();
}

} // namespace properties
