/*
 * Lets the pages edit copies of the database's properties and password, and hands both to Data in
 * applyChanges. passwordChanged compares the password copy with Data's own; isModified and the
 * decision to rewrite the records both rest on it. Data is held by reference and must outlive the
 * dialog.
 */
#include "shell/properties/PropertiesDlg.h"

#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRSecretCompare.h"
#include "dataengine/Data.h"
#include "shell/properties/DataPage.h"
#include "shell/properties/ExportImportPage.h"
#include "shell/properties/FontsPage.h"
#include "shell/properties/GeneralPage.h"
#include "shell/properties/MaintenancePage.h"
#include "shell/properties/SecurityPage.h"
#include "zrgui/ZRWaitCursor.h"

namespace properties {

namespace {

void wipe(std::wstring& secret)
{
    zrcommon::secureZero(secret.data(), secret.size() * sizeof(wchar_t));
    secret.clear();
}

} // namespace

PropertiesDlg::PropertiesDlg(dataengine::Data& data, bool designMode, QWidget* parent, int selectPage)
    : ZRPropertySheet(QStringLiteral("Database properties"), parent, selectPage), m_Data(data),
      m_bDesignMode(designMode)
{
    m_Properties = *data.getProperties();
    m_Password = data.getPassword();
    addPage(new GeneralPage);
    addPage(new DataPage);
    addPage(new SecurityPage);
    addPage(new FontsPage);
    addPage(new MaintenancePage);
    addPage(new ExportImportPage);
}

PropertiesDlg::~PropertiesDlg()
{
    wipe(m_Password);
}

void PropertiesDlg::setPasswordCopy(const std::wstring& password)
{
    // Wiped before the assignment, since a shorter password could leave the tail of the old one in
    // the buffer. The argument must not refer to m_Password itself.
    wipe(m_Password);
    m_Password = password;
}

bool PropertiesDlg::passwordChanged()
{
    std::wstring current = m_Data.getPassword();
    const bool changed = !zrcrypt::secretsEqual(current, m_Password);
    wipe(current);
    return changed;
}

bool PropertiesDlg::applyChanges()
{
    const zrgui::ZRWaitCursor wait;
    if (!save(false))
        return false;
    // A new password only marks every record for rewriting; the next save writes them and the header together.
    const bool rewriteAll = passwordChanged();
    // The comparison is made before setPassword, after which both passwords would match and the
    // rewrite would not be asked for.
    if (rewriteAll)
        m_Data.setPassword(m_Password);
    m_Data.setProperties(m_Properties, rewriteAll);
    return true;
}

bool PropertiesDlg::isModified()
{
    // Sees what has reached the copies; a value still waiting in a page's control does not count.
    return m_Properties != *m_Data.getProperties() || passwordChanged();
}

} // namespace properties
