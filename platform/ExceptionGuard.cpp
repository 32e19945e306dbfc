/*
 * Passes an exception caught from a handler to the installed guard, or writes it to standard error
 * when there is none. The guard pointer is atomic, so it can be installed and read from different
 * threads.
 */
#include "platform/ExceptionGuard.h"

#include <atomic>
#include <cstdio>

namespace zrplatform {

namespace {
std::atomic<ExceptionGuard*> s_guard{nullptr};
}

void installExceptionGuard(ExceptionGuard* guard)
{
    s_guard.store(guard);
}

void guardHandlerException(std::exception_ptr exception) noexcept
{
    if (ExceptionGuard* guard = s_guard.load()) {
        guard->onHandlerException(exception);
        return;
    }
    // Building the text can itself throw, and an exception leaving this noexcept function would
    // end the program.
    try {
        std::fprintf(stderr, "ERROR: a message handler failed: %s\n", exceptionText(exception).c_str());
    } catch (...) {
        // Nothing more can be said about it.
    }
}

std::string exceptionText(std::exception_ptr exception)
{
    try {
        // Rethrowing is the way to reach the exception's type; a null pointer must not be rethrown
        // and gives the fallback text.
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

} // namespace zrplatform
