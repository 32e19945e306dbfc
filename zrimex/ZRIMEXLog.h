#pragma once
// The print and export library's logging: the program hands over its logger once at start-up; until then
// (or with none) the library logs nothing.
class ZRLog;

// Stores the logger when none is stored yet; later calls are ignored.
void ZRIMEXSetLogPointer(ZRLog* log);

namespace zrimex {

constexpr int LOG_PRINT_ENGINE = 1501;
constexpr int LOG_EXPORT_WIZARD = 1503;

// Narrow printf-style line; the text is formatted at its full length.
void imexLog(int category, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace zrimex
