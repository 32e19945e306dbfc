#include "dataview/LoaderHook.h"

#include <mutex>

namespace dataview {

namespace {

std::mutex& hookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& currentHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void LoaderHook::set(std::function<void()> hook)
{
    const std::lock_guard lock(hookMutex());
    currentHook() = std::move(hook);
}

void LoaderHook::pass()
{
    std::function<void()> hook;
    {
        // Run outside the lock: a held loader must not keep the hook from being changed.
        const std::lock_guard lock(hookMutex());
        hook = currentHook();
    }
    if (hook)
        hook();
}

} // namespace dataview
