#pragma once
// What the open database is: name, folder, creation date, file version and number of items.
#include "shell/properties/PropertiesPage.h"

class QLabel;

namespace properties {

class GeneralPage : public PropertiesPage {
    Q_OBJECT
public:
    GeneralPage();

    // The text of 1044 Name, 1045 Path, 1047 Created, 1048 Version or 1053 Items.
    QString fieldText(int id) const;

    void initControls() override;
    void load() override;
    bool save(bool) override { return true; }

private:
    QLabel* m_pName = nullptr;
    QLabel* m_pPath = nullptr;
    QLabel* m_pCreated = nullptr;
    QLabel* m_pVersion = nullptr;
    QLabel* m_pItems = nullptr;
    QString m_strFolder;
};

} // namespace properties
