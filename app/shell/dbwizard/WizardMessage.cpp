#include "shell/dbwizard/WizardMessage.h"

#include "dataengine/ProductNames.h"

namespace dbwizard {

void showWizardMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromStdWString(dataengine::getProductName()), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace dbwizard
