#pragma once
// The label editor of the tree control. It takes every key; Enter asks the owner to end the edit keeping
// the text, Escape to end it discarding the text. The request is posted, so the owner may destroy the
// editor in answer.
#include <QLineEdit>

namespace zrgui {

class ZRInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ZRInPlaceEdit(QWidget* parent = nullptr);
    ~ZRInPlaceEdit() override;

signals:
    void endEditLabelNow(bool cancel);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void postEndEdit(bool cancel);
};

} // namespace zrgui
