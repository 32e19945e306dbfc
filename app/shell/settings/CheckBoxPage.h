#pragma once
// A settings page of check boxes in groups, each box bound to one flag of the sheet's settings copy.
#include "dataengine/AppSettings.h"
#include "zrgui/ZRPage.h"

#include <vector>

class QCheckBox;

namespace settings {

class SettingsDlg;

class CheckBoxPage : public zrgui::ZRPage {
    Q_OBJECT
public:
    struct Box {
        int id;
        const char* text;
        bool dataengine::AppSettings::*member;
    };
    struct Group {
        const char* title;
        std::vector<Box> boxes;
    };

    CheckBoxPage(const QString& caption, std::vector<Group> groups);

    // The box of that control id; null when the page has none (or is not made yet).
    QCheckBox* checkBox(int id) const;

    void initControls() override;
    void load() override;
    bool save(bool flag) override;

private:
    // Null when the page is not on a settings sheet.
    SettingsDlg* getSettingsDlg() const;

    std::vector<Group> m_Groups;
    std::vector<std::pair<const Box*, QCheckBox*>> m_CheckBoxes;
};

} // namespace settings
