#pragma once
// The four fonts of the database's views, each with a sample and a Select button. The labels font can be
// changed only while the designer is shown.
#include "dataengine/FontSetting.h"
#include "shell/properties/PropertiesPage.h"

#include <vector>

class QLabel;
class QPushButton;

namespace dataengine {
class Properties;
}

namespace properties {

class FontsPage : public PropertiesPage {
    Q_OBJECT
public:
    FontsPage();

    QLabel* sample(int id) const;
    QPushButton* selectButton(int id) const;

    void initControls() override;
    void load() override;
    bool save(bool) override { return true; }

private:
    struct Choice {
        const char* title;
        int sampleId;
        int buttonId;
        dataengine::FontSetting dataengine::Properties::*member;
        QLabel* sample = nullptr;
        QPushButton* button = nullptr;
    };

    void onSelectFont(const Choice& choice);

    std::vector<Choice> m_Choices;
};

} // namespace properties
