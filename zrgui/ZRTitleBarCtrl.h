#pragma once
// The strip with a bold caption above the panes of the design and preview modes: a vertical gradient from
// the button face to the shadow colour, the caption drawn over it.
#include <QFont>
#include <QWidget>

class QLabel;

namespace zrgui {

class ZRTitleBarCtrl : public QWidget {
    Q_OBJECT
public:
    explicit ZRTitleBarCtrl(QWidget* parent = nullptr);
    ~ZRTitleBarCtrl() override;

    // The caption's font becomes a copy of the given one; a null font changes nothing.
    using QWidget::setFont;
    void setFont(const QFont* font);
    void setText(const QString& text);
    QString text() const;
    // The caption's line height plus 6: 20 for the standard title font.
    int getHeight() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pCaption;
    QFont m_TitleFont;
};

} // namespace zrgui
