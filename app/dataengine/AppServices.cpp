#include "dataengine/AppServices.h"

namespace dataengine {

namespace {

AppServices* s_services = nullptr;

} // namespace

void installAppServices(AppServices* services) { s_services = services; }

AppServices* getAppServices() { return s_services; }

AppSettings& getSettings()
{
    static AppSettings defaults;
    return s_services ? s_services->getSettings() : defaults;
}

std::wstring getTemplatesFolder() { return s_services ? s_services->getTemplatesFolder() : std::wstring(); }

} // namespace dataengine
