#pragma once
// What the user is told when an exception escapes a handler of the event loop, after which the program ends.
#include <exception>
#include <string>

// The database library's error, then the common error (each with its message), then anything else.
std::wstring fatalExceptionText(std::exception_ptr error);
