/*
 * Opens an edit with a button over the cell and passes it the cell's dialog and read-only setting.
 * The dialog is not owned here, and it has to be set before create, which hands the pointer on.
 */
#include "zrgui/listctrl/ZRCellEditBtn.h"

#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditWithButtonCtrl.h"

namespace zrlistctrl {

ZRCellEditBtn::ZRCellEditBtn(bool readOnly) : m_ReadOnly(readOnly) {}

void ZRCellEditBtn::SetCellDlg(ZRCellDlg* dialog)
{
    m_pDialog = dialog;
}

void ZRCellEditBtn::OnDialogFinished(void*) {}

void ZRCellEditBtn::create(ZRListCtrl* list, const QRect& rect, int, int)
{
    auto* editor = new ZRListEditWithButtonCtrl(list, m_ReadOnly, m_pDialog, this, list->viewport());
    setEditor(editor);
    editor->setGeometry(rect);
    editor->setEditText(getValueStr());
    editor->show();
    editor->focusEdit();
}

ZRListEditWithButtonCtrl* ZRCellEditBtn::getEditor() const
{
    // Null while no editor is open.
    return qobject_cast<ZRListEditWithButtonCtrl*>(getEditorWidget());
}

} // namespace zrlistctrl
