#pragma once
// UTF-16 text <-> UTF-8 byte strings. Invalid UTF-8 decodes to U+FFFD; valid text never fails.
#include <string>

namespace zrcommon {

std::string unicodeToUTF8(const std::wstring& text);
std::wstring utf8ToUnicode(const char* bytes);

// The names the rest of the system calls.
inline std::string toUTF8(const std::wstring& text) { return unicodeToUTF8(text); }
inline std::wstring fromUTF8(const char* bytes) { return utf8ToUnicode(bytes); }

} // namespace zrcommon
