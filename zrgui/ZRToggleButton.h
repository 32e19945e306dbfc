#pragma once
// A push button that stays in or out: each click flips the state it keeps.
#include <QPushButton>

namespace zrgui {

class ZRToggleButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZRToggleButton(QWidget* parent = nullptr);
    ~ZRToggleButton() override;

    // A visible tab stop in the parent, with an empty rectangle until the owner places it.
    bool create(const QString& text, QWidget* parent, unsigned id);
    unsigned getId() const { return m_nId; }

    void setCheck(bool check);
    bool getCheck() const { return m_bCheck; }

protected:
    void nextCheckState() override;

private:
    bool m_bCheck = false;
    unsigned m_nId = 0;
};

} // namespace zrgui
