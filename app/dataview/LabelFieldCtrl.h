#pragma once
// A label field: the field's name as a caption in the labels font. Not resizable: its size follows its text.
#include "dataview/FieldCtrl.h"

class QLabel;

namespace dataview {

class LabelFieldCtrl : public FieldCtrl {
public:
    LabelFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode);

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;
    bool fitToText(QPainter& painter) override;
    void setLabelsFont(const QFont& font) override;
    QFont getFont() const override;

private:
    QString shownName(const QFont& font) const;

    QLabel* m_pStatic = nullptr;
};

} // namespace dataview
