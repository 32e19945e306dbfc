#pragma once
// The one place that takes what a handler run by a message dispatcher throws: nothing may unwind into
// Qt's event loop or out of a wait. The application installs its guard; until it does, each such
// exception is written as one error line to the standard error stream.
#include <exception>
#include <string>

namespace zrplatform {

class ExceptionGuard {
public:
    virtual ~ExceptionGuard() = default;
    virtual void onHandlerException(std::exception_ptr exception) noexcept = 0;
};

// Installs the application's guard (null removes it). The caller keeps ownership, and removes it before it
// goes and while no dispatcher runs handlers.
void installExceptionGuard(ExceptionGuard* guard);

// Hands the exception to the installed guard, else writes its error line.
void guardHandlerException(std::exception_ptr exception) noexcept;

// The text of an exception: what() of a std::exception, else "unknown exception".
std::string exceptionText(std::exception_ptr exception);

} // namespace zrplatform
