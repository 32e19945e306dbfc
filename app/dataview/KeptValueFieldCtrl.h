#pragma once
// The control of a field whose representation no control knows, as a damaged or foreign database file may
// hold: it shows no window and hands back the value it was loaded with, so that the field passes through a
// load and a save unchanged; in design mode it is drawn as an edit box.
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
