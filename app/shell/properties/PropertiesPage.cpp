/*
 * Finds the owning sheet by a checked cast of the page's parent.
 */
#include "shell/properties/PropertiesPage.h"

#include "shell/properties/PropertiesDlg.h"

namespace properties {

PropertiesDlg* PropertiesPage::getPropertiesDlg() const
{
    return qobject_cast<PropertiesDlg*>(getParent());
}

} // namespace properties
