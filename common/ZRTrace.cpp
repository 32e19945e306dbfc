#include "common/ZRTrace.h"

#include "common/UTF8Conversion.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <cstdarg>
#include <mutex>
#include <stdexcept>

namespace zrcommon {

namespace {

std::mutex traceMutex;
std::ostream* traceStream = nullptr;

const wchar_t* levelName(int level)
{
    switch (level) {
    case TRACE_ERROR: return L"ERROR";
    case TRACE_WARNING: return L"WARNING";
    case TRACE_INFO: return L"INFO";
    case TRACE_DEBUG: return L"DEBUG";
    default: return L"UNKNOWN";
    }
}

std::wstring localTimeText(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    wchar_t buffer[128];
    const size_t n = std::wcsftime(buffer, sizeof buffer / sizeof buffer[0], L"%c", &local);
    return std::wstring(buffer, n);
}

// The source name as wide text; a name that is not valid UTF-8 (it would not come back byte for byte) is refused.
std::wstring sourceName(const std::string& utf8)
{
    std::wstring name = zrcommon::fromUTF8(utf8);
    if (zrcommon::toUTF8(name) != utf8)
        throw std::runtime_error("Conversion from ANSI to Unicode failed.");
    return name;
}

} // namespace

void setTraceStream(std::ostream* stream)
{
    std::lock_guard<std::mutex> lock(traceMutex);
    traceStream = stream;
}

void traceMessage(const ZRTraceContext& context, const wchar_t* format, ...)
{
    std::lock_guard<std::mutex> lock(traceMutex);
    if (!traceStream)
        return;
    // The arguments go into the message alone, so a '%' in the source name or the time text is never read as a format.
    va_list args;
    va_start(args, format);
    std::wstring line = zrplatform::formatStringV(format, args);
    va_end(args);
    formatTraceLine(context, line, TRACE_INFO);
    writeTraceLine(*traceStream, line);
}

void formatTraceLine(const ZRTraceContext& context, std::wstring& line, int level)
{
    const bool endsWithLineFeed = !line.empty() && line.back() == L'\n';
    std::wstring text = zrplatform::formatString(L"%s %s(%d) %s:%s%s", levelName(level),
                                                 sourceName(context.sourceFile).c_str(), context.line,
                                                 localTimeText(context.time).c_str(), line.c_str(),
                                                 endsWithLineFeed ? L"" : L"\n");
    for (wchar_t& c : text) {
        if (c == L'\n')
            c = L' ';
    }
    text += L'\n';
    line = std::move(text);
}

void writeTraceLine(std::ostream& stream, const std::wstring& line)
{
    stream << zrcommon::toUTF8(line);
    stream.flush();
}

} // namespace zrcommon
