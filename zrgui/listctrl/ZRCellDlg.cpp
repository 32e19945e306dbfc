/*
 * Holds only the constructor and destructor; derived dialogs supply the value exchange.
 */
#include "zrgui/listctrl/ZRCellDlg.h"

namespace zrlistctrl {

ZRCellDlg::ZRCellDlg(QWidget* parent) : QDialog(parent) {}

ZRCellDlg::~ZRCellDlg() = default;

} // namespace zrlistctrl
