/*
 * Keeps a check box over its cell and the cell's text in step with it. A value set from outside
 * and a click on the box both go through setValue, which stores the text first and then updates
 * the box if there is one.
 */
#include "zrgui/listctrl/ZRCellCheckBox.h"

#include "common/ZRNumbers.h"
#include "zrgui/listctrl/ZRListCheckBox.h"
#include "zrgui/listctrl/ZRListCtrl.h"

#include <algorithm>

namespace zrlistctrl {

ZRCellCheckBox::ZRCellCheckBox()
{
    setAlwaysAlive();
}

void ZRCellCheckBox::create(ZRListCtrl* list, const QRect& rect, int, int)
{
    auto* box = new ZRListCheckBox(this, list->viewport());
    // Must come before onColumnResized, which finds the box through editor().
    setEditor(box);
    box->setChecked(getValueInt() != 0);
    onColumnResized(rect);
    box->show();
    box->setFocus(Qt::OtherFocusReason);
}

void ZRCellCheckBox::forceDestroy()
{
    // The delete also clears the base's QPointer, so later calls see no box.
    delete editor();
}

void ZRCellCheckBox::onColumnResized(const QRect& rect)
{
    if (ZRListCheckBox* box = editor())
        box->setGeometry(boxRect(rect));
}

QString ZRCellCheckBox::setValue(int value)
{
    ZRCell::setValue(value != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    if (ZRListCheckBox* box = editor())
        box->setChecked(value != 0);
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
    // A cell 100 wide and 20 high gets the offset 50 - 10 = 40 and a box of 20 by 20.
    const int offset = std::max(0, cell.width() / 2 - cell.height() / 2);
    return QRect(cell.left() + offset, cell.top(), cell.height(), cell.height());
}

ZRListCheckBox* ZRCellCheckBox::editor() const
{
    return static_cast<ZRListCheckBox*>(getEditorWidget());
}

} // namespace zrlistctrl
