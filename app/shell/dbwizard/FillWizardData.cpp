/*
 * Collects the wizard's starting data from the settings and the disk. The default folder is
 * settled first, then the databases are added in the order the settings give them, then the
 * templates found in the templates folder.
 */
#include "shell/dbwizard/FillWizardData.h"

#include "common/ZRFileUtils.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "platform/AppFolders.h"
#include "shell/dbwizard/DBWizardData.h"

namespace dbwizard {

using zrcommon::ZRFileUtils;

std::wstring getDatabaseFolder()
{
    const std::wstring& configured = dataengine::getSettings().database_folder_path;
    // A configured folder that does not exist is passed over, not created; only the fallback
    // folder below is made.
    if (!configured.empty() && ZRFileUtils::directoryExists(configured))
        return configured;
    // A new database needs its parent folder to be there: the wizard makes only the database's own.
    const std::wstring userFolder = zrplatform::AppFolders::dataDirectory() + L"/" + dataengine::getProductName();
    zrplatform::AppFolders::makePrivateDirectories(userFolder);
    return userFolder;
}

void fillWizardData(DBWizardData& data)
{
    data.defaultLocation = getDatabaseFolder();
    for (const std::wstring& path : dataengine::getSettings().getDatabasePaths())
        data.addDatabase(path);
    const std::wstring templates = dataengine::getTemplatesFolder();
    // Without a templates folder the data keeps its location and databases and simply gets no
    // templates.
    if (!ZRFileUtils::directoryExists(templates))
        return;
    for (const std::wstring& file :
         ZRFileUtils::listDirectory(templates + L"/*." + dataengine::Data::getTemplateExtension(), true, false))
        data.addTemplate(zrcommon::getFileTitleOfPath(file));
}

} // namespace dbwizard
