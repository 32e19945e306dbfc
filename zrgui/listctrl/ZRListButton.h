#pragma once
// The "..." button of an edit-with-button pair: runs the cell's dialog on its value.
#include <QPushButton>

namespace zrlistctrl {

class ZRCellDlg;

class ZRListButton : public QPushButton {
    Q_OBJECT
public:
    ZRListButton(ZRCellDlg* dialog, QWidget* parent);

    void setValue(void* value);
    void* getValue() const;
    bool isDialogOpen() const;

signals:
    // The dialog ended, accepted or not.
    void dialogFinished();

private:
    void runDialog();

    ZRCellDlg* m_pDialog;
    bool m_DialogOpen = false;
    void* m_pValue = nullptr;
};

} // namespace zrlistctrl
