#include "shell/VersionCheck.h"

#include <QtGlobal>

#include <cstdio>

bool isVersionAtLeast(int major, int minor, int requiredMajor, int requiredMinor)
{
    return major > requiredMajor || (major == requiredMajor && minor >= requiredMinor);
}

bool isRuntimeSupported()
{
    int major = -1;
    int minor = -1;
    if (std::sscanf(qVersion(), "%d.%d", &major, &minor) != 2)
        return false;
    return isVersionAtLeast(major, minor, QT_VERSION_MAJOR, QT_VERSION_MINOR);
}
