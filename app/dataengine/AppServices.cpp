#include "dataengine/AppServices.h"

#include <atomic>

namespace dataengine {

namespace {

// Installed on the user-interface thread and read from load and alarm threads too.
std::atomic<AppServices*> s_services{nullptr};

} // namespace

void installAppServices(AppServices* services) { s_services.store(services); }

AppServices* getAppServices() { return s_services.load(); }

AppSettings& getSettings()
{
    static AppSettings defaults;
    AppServices* services = getAppServices();
    return services ? services->getSettings() : defaults;
}

std::wstring getTemplatesFolder()
{
    AppServices* services = getAppServices();
    return services ? services->getTemplatesFolder() : std::wstring();
}

} // namespace dataengine
