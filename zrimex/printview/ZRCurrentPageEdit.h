#pragma once
// The page box of the preview's toolbar. It keeps Enter and Esc to itself, so that they never close the
// preview while the box has the focus; Enter asks for a jump to the typed page.
#include <QLineEdit>

namespace printview {

class ZRCurrentPageEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ZRCurrentPageEdit(QWidget* parent = nullptr);

signals:
    void pageEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace printview
