#pragma once
// A drop-down list whose items show a 16 x 16 icon and a text that may be bold (the category icon of the
// category properties). The list drops down to show every item plus two rows, at least four rows, as far
// as the screen has room.
#include <QComboBox>

namespace zrgui {

class ZRIconComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZRIconComboBox(QWidget* parent = nullptr);
    ~ZRIconComboBox() override;

    // The icon resource with the number, at 16 x 16; the item keeps its bold flag.
    void SetIcon(int item, unsigned iconId);
    // The item keeps its icon.
    void SetItemBold(int item, bool bold);
    bool isItemBold(int item) const;

    // The line height of the combo's font, at least 16, plus 2.
    int itemHeight() const;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class ItemDelegate;
};

} // namespace zrgui
