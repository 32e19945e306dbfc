#pragma once
// The control of the file fields until their own control exists: it shows no window and
// hands back the value it was loaded with, so that such fields pass through a load and a save unchanged.
#include "dataview/FieldCtrl.h"

namespace dataview {

class KeptValueFieldCtrl : public FieldCtrl {
public:
    using FieldCtrl::FieldCtrl;

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;
};

} // namespace dataview
