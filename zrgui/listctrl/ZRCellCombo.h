#pragma once
// A cell holding one of a set of numbered choices; the list shows the choice's text. -1 is no choice.
#include "zrgui/listctrl/ZRCell.h"

#include <map>

namespace zrlistctrl {

class ZRCellCombo : public ZRCell {
public:
    ZRCellCombo() = default;

    // A value that is already a choice keeps its first text.
    void addComboValue(int value, const QString& text);
    // The current value stays.
    void clearAllComboValues();

    void create(ZRListCtrl* list, const QRect& rect, int row, int column) override;
    QString setValue(int value) override;
    // The text is read as a number; one that is not selects nothing.
    QString setValue(const QString& text) override;
    using ZRCell::setValue;
    int getValueInt() const override;

private:
    std::map<int, QString> m_Choices;
    int m_Current = -1;
};

} // namespace zrlistctrl
