#include "shell/properties/PropertiesMessage.h"

#include "dataengine/ProductNames.h"

namespace properties {

void showPropertiesMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromStdWString(dataengine::getProductName()), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace properties
