#pragma once
// Background colours of forms, lists and the category tree's two modes. A colour changes in the sheet's
// settings copy as soon as it is chosen; each swatch shows its member's current colour.
#include "dataengine/Color.h"
#include "zrgui/ZRPage.h"

#include <vector>

class QFrame;
class QPushButton;

namespace dataengine {
struct AppSettings;
}

namespace settings {

class SettingsDlg;

class ColorsPage : public zrgui::ZRPage {
    Q_OBJECT
public:
    ColorsPage();

    // The swatch or Select button of that control id; null when there is none.
    QFrame* swatch(int id) const;
    QPushButton* selectButton(int id) const;

    void initControls() override;
    void load() override {}
    bool save(bool) override { return true; }

private:
    struct Choice {
        int swatchId;
        int buttonId;
        dataengine::Color dataengine::AppSettings::*member;
        QFrame* swatch = nullptr;
        QPushButton* button = nullptr;
    };

    void onSelectColor(Choice& choice);
    void paintSwatch(const Choice& choice);
    SettingsDlg* getSettingsDlg() const;

    std::vector<Choice> m_Choices;
};

} // namespace settings
