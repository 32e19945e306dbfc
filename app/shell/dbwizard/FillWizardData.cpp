#include "shell/dbwizard/FillWizardData.h"

#include "common/ZRAppUtils.h"
#include "common/ZRFileUtils.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "shell/dbwizard/DBWizardData.h"

#include <QStandardPaths>

#include <unistd.h>

namespace dbwizard {

using zrcommon::ZRFileUtils;

std::wstring getDatabaseFolder()
{
    return chooseDatabaseFolder(dataengine::getSettings().database_folder_path,
                                zrcommon::ZRAppUtils::getAppDirectory());
}

std::wstring chooseDatabaseFolder(const std::wstring& configured, const std::wstring& programFolder)
{
    if (!configured.empty() && ZRFileUtils::directoryExists(configured))
        return configured;
    const std::wstring dataFolder = programFolder + L"/data";
    if (ZRFileUtils::directoryExists(dataFolder))
        return dataFolder;
    if (::access(QString::fromStdWString(programFolder).toUtf8().constData(), W_OK) == 0)
        return programFolder;
    // Nothing can be created in an installed program's folder.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdWString();
}

void fillWizardData(DBWizardData& data)
{
    data.defaultLocation = getDatabaseFolder();
    for (const std::wstring& path : dataengine::getSettings().getDatabasePaths())
        data.addDatabase(path);
    const std::wstring templates = dataengine::getTemplatesFolder();
    if (!ZRFileUtils::directoryExists(templates))
        return;
    for (const std::wstring& file :
         ZRFileUtils::listDirectory(templates + L"/*." + dataengine::Data::getTemplateExtension(), true, false))
        data.addTemplate(zrcommon::getFileTitleOfPath(file));
}

} // namespace dbwizard
