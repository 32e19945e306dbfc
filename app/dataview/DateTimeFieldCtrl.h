#pragma once
// A date or date/time field: the value in a date/time control in the open database's masks.
#include "dataview/FieldCtrl.h"

namespace zrgui {
class ZRDateTimeCtrl;
}

namespace dataview {

class DateTimeFieldCtrl : public FieldCtrl {
public:
    using FieldCtrl::FieldCtrl;

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    // Without a control (a value type other than date or date/time) the field keeps its value.
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;

private:
    zrgui::ZRDateTimeCtrl* m_pCtrl = nullptr;
};

} // namespace dataview
