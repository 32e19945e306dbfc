#pragma once
// A message of the wizard's pages, in a modal box under the product's name.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace dbwizard {

void showWizardMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

} // namespace dbwizard
