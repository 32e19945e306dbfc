#pragma once
// The view that fills the main window while no mode view is shown: the program's picture at the top-left corner,
// white everywhere else.
#include <QImage>
#include <QWidget>

class BlankView : public QWidget {
public:
    explicit BlankView(QWidget* parent);

    // Loads the picture; false when it cannot be loaded (the view is then not used).
    bool create();
    const QImage& picture() const { return m_Picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Picture;
};
