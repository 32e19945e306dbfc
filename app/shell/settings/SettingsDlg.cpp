/*
 * Copies the program's settings before adding the pages, which read and write that copy until
 * applyChanges passes it on.
 */
#include "shell/settings/SettingsDlg.h"

#include "dataengine/AppServices.h"
#include "shell/BrindleApp.h"
#include "shell/settings/ColorsPage.h"
#include "shell/settings/GeneralPage.h"
#include "shell/settings/PreviewPage.h"

namespace settings {

SettingsDlg::SettingsDlg(QWidget* parent, int selectPage)
    : ZRPropertySheet(QStringLiteral("Application settings"), parent, selectPage)
{
    m_Settings = dataengine::getSettings();
    addPage(new GeneralPage);
    addPage(new PreviewPage);
    addPage(new ColorsPage);
}

bool SettingsDlg::applyChanges()
{
    // Check box states reach m_Settings only through this save, so it must precede applySettings.
    if (!save(false))
        return false;
    applySettings(m_Settings, false);
    return true;
}

bool SettingsDlg::isModified()
{
    // Compares values, so a colour changed and then set back counts as unmodified.
    return !(m_Settings == dataengine::getSettings());
}

} // namespace settings
