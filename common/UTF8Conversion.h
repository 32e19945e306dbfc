#pragma once
// UTF-16 text <-> UTF-8 byte strings, the conversions every caller outside the platform layer uses. Invalid
// UTF-8 decodes to U+FFFD; valid text never fails. Both directions end at the first NUL, as the terminated
// blocks of the stored forms do.
#include <string>
#include <string_view>

namespace zrcommon {

std::string unicodeToUTF8(std::wstring_view text);
std::wstring utf8ToUnicode(std::string_view bytes);
// A null pointer is the empty text.
std::wstring utf8ToUnicode(const char* bytes);

// Appends to out exactly the bytes unicodeToUTF8 gives for the text (its UTF-8 up to the first NUL), without a
// string between: for writers that build one large buffer, such as the CSV export.
void appendUTF8(std::string& out, std::wstring_view text);

// The names the rest of the system calls.
inline std::string toUTF8(std::wstring_view text) { return unicodeToUTF8(text); }
inline std::wstring fromUTF8(std::string_view bytes) { return utf8ToUnicode(bytes); }
inline std::wstring fromUTF8(const char* bytes) { return utf8ToUnicode(bytes); }

} // namespace zrcommon
