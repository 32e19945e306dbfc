#pragma once
// printf-style formatting with the wide-format conventions the program's texts are written in:
// %s and %c take wide arguments (const wchar_t*, wchar_t), %S and %C narrow ones (const char*, char),
// %I64d/%I64u/%I64x take 64-bit integers. Everything else follows the C library.
#include <cstdarg>
#include <string>

namespace zrplatform {

std::wstring formatString(const wchar_t* format, ...);
std::wstring formatStringV(const wchar_t* format, va_list args);

// Narrow printf (for the logger's narrow lines): exactly the needed size, no length limit.
std::string formatNarrowV(const char* format, va_list args);

} // namespace zrplatform
