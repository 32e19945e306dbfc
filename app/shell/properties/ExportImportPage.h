#pragma once
// The separator of the database's CSV exports.
#include "shell/properties/PropertiesPage.h"

class QComboBox;

namespace properties {

class ExportImportPage : public PropertiesPage {
    Q_OBJECT
public:
    ExportImportPage();

    QComboBox* separatorCombo() const { return m_pSeparator; }

    void initControls() override;
    void load() override;
    bool save(bool silent) override;

private:
    QComboBox* m_pSeparator = nullptr;
};

} // namespace properties
