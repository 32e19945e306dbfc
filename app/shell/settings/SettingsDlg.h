#pragma once
// The application settings sheet: General, Preview and Colors pages over the sheet's own copy of the
// settings. OK and Apply hand the copy to the application, which makes it the program's settings, tells
// the listening windows and writes the settings file.
#include "dataengine/AppSettings.h"
#include "zrgui/ZRPropertySheet.h"

namespace settings {

class SettingsDlg : public zrgui::ZRPropertySheet {
    Q_OBJECT
public:
    explicit SettingsDlg(QWidget* parent = nullptr, int selectPage = 0);

    dataengine::AppSettings& getSettingsCopy() { return m_Settings; }

    bool applyChanges() override;
    bool isModified() override;

private:
    dataengine::AppSettings m_Settings;
};

} // namespace settings
