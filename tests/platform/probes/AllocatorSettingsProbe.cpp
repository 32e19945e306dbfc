// Starts as the program starts, then prints what it runs with: the allocator settings glibc read (those of
// the environment this process image started with), the environment it hands on, its process id and its
// arguments, a line each.
#include "platform/AllocatorSettings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void printVariable(const char* label, const char* value)
{
    std::printf("%s: %s\n", label, value ? value : "(none)");
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before the program puts the user's own settings back; a process started again takes its own.
    const char* atStart = std::getenv("GLIBC_TUNABLES");
    const std::string read = atStart ? atStart : "(none)";
    zrplatform::startWithAllocatorSettings(argv);
    printVariable("read", read.c_str());
    printVariable("handed on", std::getenv("GLIBC_TUNABLES"));
    printVariable("mark", std::getenv("FWK_STARTED_WITH_GLIBC_TUNABLES"));
    std::printf("pid: %d\n", static_cast<int>(::getpid()));
    for (int i = 1; i < argc; ++i)
        std::printf("argument: %s\n", argv[i]);
    return 0;
}
