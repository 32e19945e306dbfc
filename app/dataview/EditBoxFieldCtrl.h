#pragma once
// An edit-box field: the value in a rich edit, one line or many (the field's Multiline style).
#include "dataview/FieldCtrl.h"

namespace zrgui {
class ZRRichEditCtrl;
}

namespace dataview {

class EditBoxFieldCtrl : public FieldCtrl {
public:
    static constexpr int CONVERT_TO_DATETIME_COMMAND = 144;

    using FieldCtrl::FieldCtrl;

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;
    void appendContextMenu(QMenu& menu) override;

private:
    zrgui::ZRRichEditCtrl* m_pEdit = nullptr;
};

} // namespace dataview
