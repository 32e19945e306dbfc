/*
 * Opens a line edit over the cell, filled with the cell's stored text.
 */
#include "zrgui/listctrl/ZRCellEdit.h"

#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

namespace zrlistctrl {

void ZRCellEdit::create(ZRListCtrl* list, const QRect& rect, int, int)
{
    auto* editor = new ZRListEditCtrl(list, this, nullptr, list->viewport());
    setEditor(editor);
    editor->setGeometry(rect);
    editor->setText(getValueStr());
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    editor->setCursorPosition(0);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

} // namespace zrlistctrl
