/*
 * Adds nothing to QLineEdit: construction and destruction are the defaults.
 */
#include "zrgui/ZREditCtrl.h"

namespace zrgui {

ZREditCtrl::ZREditCtrl(QWidget* parent) : QLineEdit(parent) {}

ZREditCtrl::~ZREditCtrl() = default;

} // namespace zrgui
