#pragma once
// How the database shows dates, times and decimal numbers, and how long an alarm is postponed.
#include "shell/properties/DateTimeMaskCombo.h"
#include "shell/properties/PropertiesPage.h"

class QCheckBox;
class QLineEdit;
class QSlider;

namespace dataengine {
class Properties;
}

namespace properties {

class DataPage : public PropertiesPage {
    Q_OBJECT
public:
    DataPage();

    QCheckBox* systemDateTimeCheck() const { return m_pSystemDateTime; }
    DateTimeMaskCombo* formatCombo() const { return m_pFormat; }
    QLineEdit* sampleEdit() const { return m_pSample; }
    QCheckBox* systemDecimalPointCheck() const { return m_pSystemDecimalPoint; }
    QComboBox* decimalPointCombo() const { return m_pDecimalPoint; }
    QSlider* reminderSlider() const { return m_pReminder; }
    QLineEdit* reminderEdit() const { return m_pReminderMinutes; }

    void initControls() override;
    void load() override;
    bool save(bool silent) override;

    void fillDateTimePart(dataengine::Properties& properties);
    void fillDecimalPointPart(const dataengine::Properties& properties);
    void updateDateTimeSample();
    void onUseSystemDateTime();
    void onUseSystemDecimalPoint();
    void onReminderScroll();

private:
    // Throws when the page is not on a properties sheet.
    PropertiesDlg& sheet() const;
    // The system's formats cannot be used: the user is told, the option goes off and the fact is logged.
    void refuseSystemDateTime(dataengine::Properties& properties);

    QCheckBox* m_pSystemDateTime = nullptr;
    DateTimeMaskCombo* m_pFormat = nullptr;
    QLineEdit* m_pSample = nullptr;
    QCheckBox* m_pSystemDecimalPoint = nullptr;
    QComboBox* m_pDecimalPoint = nullptr;
    QSlider* m_pReminder = nullptr;
    QLineEdit* m_pReminderMinutes = nullptr;
    std::vector<MaskPair> m_Masks;
};

} // namespace properties
