#pragma once
// A message box whose text is the program's own words with names, values, paths or reasons in them.
#include <QMessageBox>

namespace zrgui {

// Shows the message and answers the button clicked, Cancel when the box was closed otherwise, as
// QMessageBox::question does. The text is shown as written, never read as HTML: a name of nested tables from a
// damaged file took Qt minutes to lay out, or overflowed its stack. A text longer than a cell is cut as
// messageText cuts it.
QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace zrgui
