#pragma once
// A text cell with a "..." button that edits the value in a dialog. Derived cells take the dialog's value
// in OnDialogFinished and hand the button its value object after create.
#include "zrgui/listctrl/ZRCell.h"

namespace zrlistctrl {

class ZRCellDlg;
class ZRListEditWithButtonCtrl;

class ZRCellEditBtn : public ZRCell {
public:
    explicit ZRCellEditBtn(bool readOnly);

    void SetCellDlg(ZRCellDlg* dialog);
    // The dialog ended (accepted or not) with value, the button's value object.
    virtual void OnDialogFinished(void* value);

    void create(ZRListCtrl* list, const QRect& rect, int row, int column) override;

protected:
    ZRListEditWithButtonCtrl* getEditor() const;

private:
    bool m_ReadOnly;
    ZRCellDlg* m_pDialog = nullptr;
};

} // namespace zrlistctrl
