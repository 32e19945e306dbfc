#pragma once
// A page of the database-properties sheet.
#include "zrgui/ZRPage.h"

namespace properties {

class PropertiesDlg;

class PropertiesPage : public zrgui::ZRPage {
    Q_OBJECT
public:
    using ZRPage::ZRPage;

protected:
    // Null when the page is not on a properties sheet.
    PropertiesDlg* getPropertiesDlg() const;
};

} // namespace properties
