#pragma once
// The controls stand on Qt Widgets, so the program refuses a Qt run-time older than the one it was built with.

// True when version major.minor is at least requiredMajor.requiredMinor.
bool isVersionAtLeast(int major, int minor, int requiredMajor, int requiredMinor);

// True when the Qt run-time in use is at least the version the program was built against.
bool isRuntimeSupported();
