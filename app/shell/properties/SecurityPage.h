#pragma once
// Whether the database has a password, and the way to change, set or remove it. Only the sheet's password
// copy changes here; the sheet hands it to the data engine.
#include "shell/properties/PropertiesPage.h"

class QLineEdit;
class QPushButton;

namespace properties {

class SecurityPage : public PropertiesPage {
    Q_OBJECT
public:
    SecurityPage();

    QLineEdit* passwordEdit() const { return m_pPassword; }
    QPushButton* changeButton() const { return m_pChange; }

    void initControls() override;
    void load() override;
    bool save(bool) override { return true; }
    void onChangePassword();

private:
    QLineEdit* m_pPassword = nullptr;
    QPushButton* m_pChange = nullptr;
};

} // namespace properties
