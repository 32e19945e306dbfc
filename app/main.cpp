// Fernwick: the desktop organiser.
#include "shell/BrindleApp.h"

int main(int argc, char** argv)
{
    BrindleApp app(argc, argv);
    bool started = false;
    try {
        started = app.initInstance();
    } catch (...) {
        app.reportFatalException(std::current_exception());
        return 1;
    }
    return started ? app.run() : app.exitInstance();
}
