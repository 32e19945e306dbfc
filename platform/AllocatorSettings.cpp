#include "platform/AllocatorSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zrplatform {

namespace {

const char* const TUNABLES = "GLIBC_TUNABLES";
const char* const CACHE_COUNT = "glibc.malloc.tcache_count";
const char* const CACHE_COUNT_VALUE = "100";
// Set only for the process started again: the user's own settings after a '=', or empty when there were none.
const char* const STARTED_WITH = "FWK_STARTED_WITH_GLIBC_TUNABLES";

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

void startWithAllocatorSettings(char** argv)
{
    if (const std::optional<std::string> startedWith = variable(STARTED_WITH)) {
        ::unsetenv(STARTED_WITH);
        restore(TUNABLES, startedWith->empty() ? std::nullopt : std::optional(startedWith->substr(1)));
        return;
    }
    const std::optional<std::string> users = variable(TUNABLES);
    if (users && users->find(CACHE_COUNT) != std::string::npos)
        return;
    const std::string ours = std::string(CACHE_COUNT) + "=" + CACHE_COUNT_VALUE;
    ::setenv(STARTED_WITH, users ? ("=" + *users).c_str() : "", 1);
    ::setenv(TUNABLES, users && !users->empty() ? (*users + ":" + ours).c_str() : ours.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // Not started again: run on with the allocator as it is.
    ::unsetenv(STARTED_WITH);
    restore(TUNABLES, users);
}

} // namespace zrplatform
