#pragma once
// The dialog behind the "..." button of an edit-with-button cell. The value object's type is agreed
// between the cell and its dialog: handed over before the dialog runs, read back after it was accepted.
#include <QDialog>

namespace zrlistctrl {

class ZRCellDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZRCellDlg(QWidget* parent = nullptr);
    ~ZRCellDlg() override;

    virtual void* getValue() = 0;
    virtual void setValue(void* value) = 0;
};

} // namespace zrlistctrl
