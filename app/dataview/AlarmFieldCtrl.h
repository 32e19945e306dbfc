#pragma once
// An alarm field: periodicity, start date and time, the week days, "Is active" and the next launch, in four
// rows. The enabled states and the next-launch text follow every change the user makes.
#include "dataengine/Alarm.h"
#include "dataview/FieldCtrl.h"

#include <QRect>

#include <array>

class QLineEdit;

namespace dataview {

class DDButton;
class DDComboBox;
class DDDateTimeCtrl;
class DDToggleButton;

class AlarmFieldCtrl : public FieldCtrl {
public:
    static constexpr int WEEK_DAYS = 7;

    // Where the windows go in a field rectangle: the rows are a quarter of its height each.
    struct Layout {
        QRect periodicity;
        int itemHeight = 0;
        QRect start;
        std::array<QRect, WEEK_DAYS> weekDays;
        QRect active;
        QRect nextLaunch;
    };
    static Layout computeLayout(const QRect& field);

    AlarmFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode);

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;
    void onButtonClicked(QWidget* window) override;
    void onSelectionChanged(QWidget* window) override;
    void onDateTimeChanged(QWidget* window) override;

    // The alarm the windows show. With noCheck a start that does not parse reads as all zero and the
    // week-day rule is not applied; without it both raise a ValidationException.
    dataengine::Alarm readAlarm(bool noCheck) const;

private:
    void refresh();

    DDComboBox* m_pPeriodicity = nullptr;
    DDDateTimeCtrl* m_pStart = nullptr;
    std::array<DDToggleButton*, WEEK_DAYS> m_WeekDays{};
    DDButton* m_pActive = nullptr;
    QLineEdit* m_pNextLaunch = nullptr;
};

} // namespace dataview
