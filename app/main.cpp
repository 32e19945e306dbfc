// Fernwick: the desktop organiser.
#include "common/UTF8Conversion.h"
#include "dataengine/ProductNames.h"
#include "platform/AllocatorSettings.h"
#include "platform/qt/GraphicalSessionGuard.h"
#include "shell/BrindleApp.h"

int main(int argc, char** argv)
{
    // Comes first, so that the objects built below already run under these settings.
    zrplatform::startWithAllocatorSettings(argv);
    zrplatform::GraphicalSessionGuard session(zrcommon::toUTF8(dataengine::getProductName()));
    BrindleApp app(argc, argv);
    // The guard covers the construction of the application object and is released once that has
    // succeeded.
    session.release();
    bool started = false;
    try {
        started = app.initInstance();
    } catch (...) {
        app.reportFatalException(std::current_exception());
        return 1;
    }
    // After a refused start run is skipped and exitInstance gives the exit code.
    return started ? app.run() : app.exitInstance();
}
