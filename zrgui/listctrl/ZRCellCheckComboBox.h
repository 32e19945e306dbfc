#pragma once
// A cell holding several of a set of numbered choices, in the order given; the list shows the checked
// choices' texts joined by ", ". A checked value that is no choice is kept but shows nothing.
#include "zrgui/listctrl/ZRCell.h"

#include <QList>

#include <map>

namespace zrlistctrl {

class ZRCellCheckComboBox : public ZRCell {
public:
    ZRCellCheckComboBox() = default;

    virtual void addComboValue(int value, const QString& text);
    const QList<int>& getValues() const;
    // Both act on the open editor only.
    void selectAll(bool checked);
    void setCheck(int value, bool checked);

    void create(ZRListCtrl* list, const QRect& rect, int row, int column) override;
    // value points to a QList<int>: the checked values.
    QString setValue(const void* value) override;
    // The text is ignored: the shown text is rebuilt from the checked values.
    QString setValue(const QString& text) override;
    using ZRCell::setValue;

protected:
    QString updateValue();

private:
    QList<int> m_Values;
    std::map<int, QString> m_Choices;
};

} // namespace zrlistctrl
