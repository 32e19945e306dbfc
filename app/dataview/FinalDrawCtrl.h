#pragma once
// The rubber band of preview mode: a child of the form window kept above the live field controls, shown
// while the user drags a selection rectangle. The mouse passes through it.
#include <QWidget>

namespace dataview {

class FinalDrawCtrl : public QWidget {
    Q_OBJECT
public:
    explicit FinalDrawCtrl(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace dataview
