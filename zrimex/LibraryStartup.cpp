// The library's pictures join the resource search chain once the application object exists, after the
// host's own, so a host resource with the same number wins.
#include "zrgui/ZRResources.h"

#include <QCoreApplication>

namespace {

void startZRIMEX()
{
    zrgui::ZRResources::addLibraryRoot(QStringLiteral(":/zrimex"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startZRIMEX)
