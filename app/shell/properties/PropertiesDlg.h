#pragma once
// The database-properties sheet: information about the open database, its formats, fonts, reminder period,
// CSV separator and password, and its integrity check. The pages edit the sheet's copies; OK and Apply hand
// them to the data engine, and the next save of the database writes them.
#include "dataengine/Properties.h"
#include "zrgui/ZRPropertySheet.h"

#include <string>

namespace dataengine {
class Data;
}

namespace properties {

class PropertiesDlg : public zrgui::ZRPropertySheet {
    Q_OBJECT
public:
    // designMode: the main window shows the designer, where the labels font may change.
    PropertiesDlg(dataengine::Data& data, bool designMode, QWidget* parent = nullptr, int selectPage = 0);
    ~PropertiesDlg() override;

    dataengine::Data& getData() { return m_Data; }
    bool isDesignMode() const { return m_bDesignMode; }
    dataengine::Properties& getPropertiesCopy() { return m_Properties; }
    const std::wstring& getPasswordCopy() const { return m_Password; }
    // The old copy is wiped before it is replaced.
    void setPasswordCopy(const std::wstring& password);

    bool applyChanges() override;
    bool isModified() override;

private:
    bool passwordChanged();

    dataengine::Data& m_Data;
    bool m_bDesignMode;
    dataengine::Properties m_Properties;
    std::wstring m_Password;
};

} // namespace properties
