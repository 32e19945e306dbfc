#include "zrgui/listctrl/ZRCellCheckBox.h"

#include "common/ZRNumbers.h"

#include <algorithm>

namespace zrlistctrl {

ZRCellCheckBox::ZRCellCheckBox()
{
    setAlwaysAlive();
}

QString ZRCellCheckBox::setValue(int value)
{
    ZRCell::setValue(value != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return QString();
}

int ZRCellCheckBox::getValueInt() const
{
    return zrcommon::ZRNumbers::toInt(getValueStr().toStdWString());
}

QRect ZRCellCheckBox::boxRect(const QRect& cell)
{
    if (cell.isEmpty() || cell.width() < cell.height())
        return QRect();
    const int offset = std::max(0, cell.width() / 2 - cell.height() / 2);
    return QRect(cell.left() + offset, cell.top(), cell.height(), cell.height());
}

} // namespace zrlistctrl
