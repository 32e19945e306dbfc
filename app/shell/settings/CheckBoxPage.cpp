/*
 * Builds check boxes from a table of groups and moves their states to and from the sheet's
 * settings copy. initControls has to run first: it fills m_CheckBoxes, the list of table rows
 * paired with widgets that load, save and checkBox walk; before that they find no boxes.
 */
#include "shell/settings/CheckBoxPage.h"

#include "shell/settings/SettingsDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace settings {

CheckBoxPage::CheckBoxPage(const QString& caption, std::vector<Group> groups)
    : ZRPage(caption), m_Groups(std::move(groups))
{
}

void CheckBoxPage::initControls()
{
    auto* layout = new QVBoxLayout(this);
    for (const Group& group : m_Groups) {
        auto* box = new QGroupBox(QString::fromUtf8(group.title), this);
        auto* column = new QVBoxLayout(box);
        for (const Box& entry : group.boxes) {
            auto* check = new QCheckBox(QString::fromUtf8(entry.text), box);
            check->setProperty("controlId", entry.id);
            column->addWidget(check);
            // Points into m_Groups, so that table must not be changed or reallocated once the
            // boxes are made.
            m_CheckBoxes.emplace_back(&entry, check);
        }
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

SettingsDlg* CheckBoxPage::getSettingsDlg() const
{
    return qobject_cast<SettingsDlg*>(getParent());
}

QCheckBox* CheckBoxPage::checkBox(int id) const
{
    for (const auto& [entry, check] : m_CheckBoxes)
        if (entry->id == id)
            return check;
    return nullptr;
}

void CheckBoxPage::load()
{
    SettingsDlg* sheet = getSettingsDlg();
    if (sheet == nullptr)
        return;
    for (const auto& [entry, check] : m_CheckBoxes)
        check->setChecked(sheet->getSettingsCopy().*(entry->member));
}

// Without a sheet there is nowhere to store the states, so this reports failure, while load merely
// returns.
bool CheckBoxPage::save(bool)
{
    SettingsDlg* sheet = getSettingsDlg();
    if (sheet == nullptr)
        return false;
    for (const auto& [entry, check] : m_CheckBoxes)
        sheet->getSettingsCopy().*(entry->member) = check->isChecked();
    return true;
}

} // namespace settings
