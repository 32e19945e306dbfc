#pragma once
// A combo-box field: one choice from the field's value list, stored as the chosen item's id. A field that
// is not Required offers an empty first item.
#include "dataview/FieldCtrl.h"

class QComboBox;

namespace dataview {

class ComboBoxFieldCtrl : public FieldCtrl {
public:
    using FieldCtrl::FieldCtrl;

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;

private:
    QComboBox* m_pCombo = nullptr;
};

} // namespace dataview
