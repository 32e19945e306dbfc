#pragma once
// The integrity check of the open database's category statistics, which repairs what it finds at once.
#include "shell/properties/PropertiesPage.h"

class QPushButton;

namespace properties {

class MaintenancePage : public PropertiesPage {
    Q_OBJECT
public:
    MaintenancePage();

    QPushButton* verifyButton() const { return m_pVerify; }

    void initControls() override;
    void load() override {}
    bool save(bool) override { return true; }
    void onVerify();

private:
    QPushButton* m_pVerify = nullptr;
};

} // namespace properties
