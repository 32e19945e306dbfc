#pragma once
// The editor of an edit-with-button cell: a text part and a "..." button taking the right third. Editing
// goes on while the focus moves from the text to the button and while the button's dialog runs; it ends
// when the focus leaves otherwise, on Enter or after the dialog, reporting the cell's value. Escape ends it
// without reporting. An editable text part's text is kept.
#include <QPointer>
#include <QWidget>

namespace zrlistctrl {

class ZRCellDlg;
class ZRCellEditBtn;
class ZRListButton;
class ZRListCtrl;
class ZRListEditCtrl;

class ZRListEditWithButtonCtrl : public QWidget {
    Q_OBJECT
public:
    ZRListEditWithButtonCtrl(ZRListCtrl* list, bool readOnly, ZRCellDlg* dialog, ZRCellEditBtn* cell, QWidget* parent);

    void setEditText(const QString& text);
    // The value object the button hands to the dialog.
    void setButtonValue(void* value);
    void focusEdit();

    // The text part ends editing with a key.
    void endEditing(bool cancel, bool focusToList);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    void onDialogFinished();
    void finish(bool report, bool takeTypedText, bool focusToList);

    QPointer<ZRListCtrl> m_pList;
    ZRCellEditBtn* m_pCell;
    ZRListEditCtrl* m_pEdit;
    ZRListButton* m_pButton;
    bool m_ReadOnly;
    bool m_Ended = false;
};

} // namespace zrlistctrl
