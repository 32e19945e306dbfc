#pragma once
// What the data engine needs of the application around it. The application installs one implementation at
// start-up; without one (tools, tests) the engine works with default settings and default properties and
// opens no links.
#include <string>

#include "dataengine/AppSettings.h"

namespace dataengine {

class Data;

class AppServices {
public:
    virtual ~AppServices() = default;

    // The application settings record; lives for the whole process.
    virtual AppSettings& getSettings() = 0;
    // The program's database, whose properties the views show and parse; null while there is none.
    virtual Data* getData() = 0;
    // The folder of the running program followed by "/templates"; the folder need not exist.
    virtual std::wstring getTemplatesFolder() const = 0;
    // Opens one http, https or mailto URL with the desktop's handler; the engine checks the scheme first.
    virtual void openUrl(const std::wstring& url) = 0;
};

// Installs the application's services (null removes them). The caller keeps ownership and keeps them alive
// until they are removed and no engine thread that may still read them runs.
void installAppServices(AppServices* services);

// The installed services' settings, else a process-wide record with the defaults.
AppSettings& getSettings();
// The installed services' templates folder, else empty.
std::wstring getTemplatesFolder();

// The installed services, or null.
AppServices* getAppServices();

} // namespace dataengine
