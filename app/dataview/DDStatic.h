#pragma once
// The caption of a file field, in the colours the form window gives it: a selected field's caption shows
// the selection. A press on it selects the field as a press on the form window would, and a right press
// then opens the field control's menu.
#include <QLabel>

namespace dataview {

class FieldCtrl;

class DDStatic : public QLabel {
    Q_OBJECT
public:
    // The parent is the form window's client area.
    DDStatic(FieldCtrl* owner, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void forwardLeftPress(const QMouseEvent& event);

    FieldCtrl* m_pOwner;
};

} // namespace dataview
