#pragma once
// A drop-down list whose items carry check boxes. A click on an item toggles its check and leaves the list
// open; the closed combo shows the texts of the checked items joined by the list separator.
#include <QComboBox>
#include <QString>

class QLocale;

namespace zrlistctrl {

class ZRCheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZRCheckComboBox(QWidget* parent = nullptr);

    // 1 checked, 0 unchecked (also for an index that has no item).
    int GetCheck(int index) const;
    void SetCheck(int index, int checked);
    void SelectAll(int checked);

    // The checked items' texts in item order, joined by the list separator.
    QString getDisplayText() const;

    // "; " where the locale writes decimals with a comma, else ", ".
    static QString listSeparator(const QLocale& locale);
    // The height of the combo with its drop-down list: two rows more than the items (four rows for fewer
    // than three items), fewer when the screen has no room for that above and below the combo.
    static int dropHeight(int itemHeight, int itemCount, int top, int bottom, int screenHeight);

    void showPopup() override;

signals:
    // The user toggled an item's check in the open list.
    void checkToggled(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(int index);
};

} // namespace zrlistctrl
