/*
 * Looks up the product name on each call and passes it on with parent, icon and text.
 */
#include "shell/dbwizard/WizardMessage.h"

#include "dataengine/ProductNames.h"
#include "zrgui/ZRMessageBox.h"

namespace dbwizard {

void showWizardMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    zrgui::showMessageBox(parent, icon, QString::fromStdWString(dataengine::getProductName()), text);
}

} // namespace dbwizard
