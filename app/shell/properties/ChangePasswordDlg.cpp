/*
 * Checks three typed passwords against each other and against the current one before the dialog
 * may close with OK. The OK button leads to accept, which runs checkPasswords: a pass leaves the
 * new password in m_NewPassword and closes through done, a failure keeps the dialog open. done
 * empties the edits whatever the result, so the new password has to be in m_NewPassword by then.
 */
#include "shell/properties/ChangePasswordDlg.h"

#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRSecretCompare.h"
#include "shell/properties/PropertiesMessage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace properties {

namespace {

// Compared with std::wstring::size, so it counts wchar_t units: 5 are refused and 6 pass, while an
// empty password skips the test.
constexpr size_t MIN_PASSWORD_LENGTH = 6;

void wipe(std::wstring& secret)
{
    // Zeroing has to come before clear, which sets the size to 0 and would leave nothing to
    // overwrite.
    zrcommon::secureZero(secret.data(), secret.size() * sizeof(wchar_t));
    secret.clear();
}

// Overwrites an edit's characters in place (the edit shares this buffer), then empties it.
void wipeEdit(QLineEdit* edit)
{
    const QString text = edit->text();
    zrcommon::secureZero(const_cast<QChar*>(text.constData()), static_cast<size_t>(text.size()) * sizeof(QChar));
    edit->clear();
}

// The edit's text as a secret the caller wipes.
std::wstring textOf(QLineEdit* edit)
{
    return edit->text().toStdWString();
}

} // namespace

ChangePasswordDlg::ChangePasswordDlg(const std::wstring& currentPassword, QWidget* parent)
    : QDialog(parent), m_CurrentPassword(currentPassword)
{
    setWindowTitle(QStringLiteral("Change password"));
    auto* text = new QLabel(QStringLiteral("Enter old password, then new password and repeat it.\nIf you want to "
                                           "clear the password leave the new password empty."),
                            this);
    m_pOld = new QLineEdit(this);
    m_pNew = new QLineEdit(this);
    m_pRepeat = new QLineEdit(this);
    auto* form = new QFormLayout;
    for (auto [edit, label] : {std::pair{m_pOld, "Old password:"}, std::pair{m_pNew, "New password:"},
                               std::pair{m_pRepeat, "Repeat new password:"}}) {
        edit->setEchoMode(QLineEdit::Password);
        form->addRow(QString::fromUtf8(label), edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChangePasswordDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // After the dialog has placed its own first focus.
    QTimer::singleShot(0, m_pOld, [edit = m_pOld] { edit->setFocus(); });
    m_pOld->setFocus();
}

ChangePasswordDlg::~ChangePasswordDlg()
{
    wipe(m_CurrentPassword);
    wipe(m_NewPassword);
}

void ChangePasswordDlg::clearNewPasswords()
{
    wipeEdit(m_pNew);
    wipeEdit(m_pRepeat);
    m_pNew->setFocus();
}

// The tests run in a fixed order and the first failure decides the message: with "abc" as the new
// password and "abcd" as its repeat, the user hears of the length, not of the difference. After a
// false return m_NewPassword may still hold the refused password; accept wipes it.
bool ChangePasswordDlg::checkPasswords()
{
    std::wstring old = textOf(m_pOld);
    const bool oldAccepted = zrcrypt::secretsEqual(old, m_CurrentPassword);
    wipe(old);
    if (!oldAccepted) {
        showPropertiesMessage(this, QMessageBox::Critical, QStringLiteral("The old password is incorrect!"));
        return false;
    }
    wipe(m_NewPassword);
    m_NewPassword = textOf(m_pNew);
    std::wstring repeated = textOf(m_pRepeat);
    // Worked out here because the repeat is wiped next; a mismatch is reported only after the
    // length and reuse tests.
    const bool same = zrcrypt::secretsEqual(m_NewPassword, repeated);
    wipe(repeated);
    // An empty new password skips both tests, but its repeat must be empty too, or the comparison
    // above fails it.
    if (!m_NewPassword.empty()) {
        if (m_NewPassword.size() < MIN_PASSWORD_LENGTH) {
            showPropertiesMessage(this, QMessageBox::Warning,
                                  QStringLiteral("New password is too short. It must have at least 6 characters."));
            clearNewPasswords();
            return false;
        }
        if (!m_CurrentPassword.empty() && zrcrypt::secretsEqual(m_NewPassword, m_CurrentPassword)) {
            showPropertiesMessage(this, QMessageBox::Warning, QStringLiteral("New password is the same as the old one!"));
            return false;
        }
    }
    if (!same) {
        showPropertiesMessage(this, QMessageBox::Warning,
                              QStringLiteral("The new password and repeated new password are not the same. Please "
                                             "type them again."));
        clearNewPasswords();
        return false;
    }
    return true;
}

void ChangePasswordDlg::accept()
{
    if (checkPasswords())
        QDialog::accept();
    else
        wipe(m_NewPassword);
}

void ChangePasswordDlg::done(int result)
{
    wipeEdit(m_pOld);
    wipeEdit(m_pNew);
    wipeEdit(m_pRepeat);
    // After OK the new password outlives the closing so that getNewPassword can return it; the
    // destructor wipes it.
    if (result != QDialog::Accepted)
        wipe(m_NewPassword);
    QDialog::done(result);
}

} // namespace properties
