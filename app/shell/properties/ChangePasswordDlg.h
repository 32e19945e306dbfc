#pragma once
// Asks for the old password and the new one twice. An empty new password removes the password. Every copy
// of a password the dialog holds is wiped when it goes.
#include <QDialog>

#include <string>

class QLineEdit;

namespace properties {

class ChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    ChangePasswordDlg(const std::wstring& currentPassword, QWidget* parent = nullptr);
    ~ChangePasswordDlg() override;

    // Valid after OK, until the dialog goes.
    const std::wstring& getNewPassword() const { return m_NewPassword; }

    QLineEdit* oldPasswordEdit() const { return m_pOld; }
    QLineEdit* newPasswordEdit() const { return m_pNew; }
    QLineEdit* repeatPasswordEdit() const { return m_pRepeat; }

public slots:
    void accept() override;

protected:
    void done(int result) override;

private:
    bool checkPasswords();
    void clearNewPasswords();

    std::wstring m_CurrentPassword;
    std::wstring m_NewPassword;
    QLineEdit* m_pOld = nullptr;
    QLineEdit* m_pNew = nullptr;
    QLineEdit* m_pRepeat = nullptr;
};

} // namespace properties
