#pragma once
// The common library's own trace facility. Silent until a stream is attached; nothing in the program attaches one.
#include <ctime>
#include <ostream>
#include <string>

namespace zrcommon {

enum ZRTraceLevel { TRACE_ERROR = 0, TRACE_WARNING = 1, TRACE_INFO = 2, TRACE_DEBUG = 3 };

// Where a trace call comes from: a source name such as ".\\zrthread" (UTF-8), a line and the time of the call.
struct ZRTraceContext {
    ZRTraceContext(const char* sourceFile, int line) : sourceFile(sourceFile), line(line), time(std::time(nullptr)) {}

    std::string sourceFile;
    int line;
    std::time_t time;
};

// Attaches (or with null detaches) the process-wide trace stream; lines are written to it as UTF-8.
void setTraceStream(std::ostream* stream);

// Writes one INFO line built from the wide printf-style format, when a trace stream is attached.
void traceMessage(const ZRTraceContext& context, const wchar_t* format, ...);

// Turns a formatted message into a trace line: "<level> <source>(<line>) <time>:<message>", on one line
// that ends in a blank and a line feed. A source name that is not valid UTF-8 throws std::runtime_error.
void formatTraceLine(const ZRTraceContext& context, std::wstring& line, int level);

// Writes the line to the stream and flushes it.
void writeTraceLine(std::ostream& stream, const std::wstring& line);

} // namespace zrcommon
