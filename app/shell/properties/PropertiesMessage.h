#pragma once
// The boxes of the database-properties sheet: the program's name as title and one OK button.
#include <QMessageBox>

namespace properties {

void showPropertiesMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

} // namespace properties
