#pragma once
// Asks for the password of a protected database and lets the open go on only when it matches the hash
// kept in the database's header. The password is wiped when the dialog goes and is never logged.
#include "common/crypt/ZRSHA256.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

class PasswordDlg : public QDialog {
    Q_OBJECT
public:
    PasswordDlg(const zrcrypt::ZRSHA256& hash, const QString& databaseName, QWidget* parent = nullptr);
    ~PasswordDlg() override;

    // The entered password, valid after OK until the dialog goes.
    const std::wstring& getPassword() const { return m_Password; }
    QLineEdit* passwordEdit() const { return m_pPasswordEdit; }

protected:
    void done(int result) override;

private:
    void onOK();
    void wipe();

    QLineEdit* m_pPasswordEdit = nullptr;
    QLabel* m_pNameLabel = nullptr;
    zrcrypt::ZRSHA256 m_Hash;
    std::wstring m_Password;
};
