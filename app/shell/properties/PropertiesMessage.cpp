/*
 * Forwards to the shared message box, converting the data engine's wide-string product name into
 * the Qt title.
 */
#include "shell/properties/PropertiesMessage.h"

#include "dataengine/ProductNames.h"
#include "zrgui/ZRMessageBox.h"

namespace properties {

void showPropertiesMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    zrgui::showMessageBox(parent, icon, QString::fromStdWString(dataengine::getProductName()), text);
}

} // namespace properties
