#pragma once
// Text conversions at the boundaries where a byte form is stored, hashed or shared.
// The program's wide text is std::wstring (UTF-32 on Linux); UTF-16 appears only at those boundaries.
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace zrplatform {

// Every character converts, NUL included; invalid input never fails: a bad sequence decodes to U+FFFD.
// Outside the platform layer the common library's toUTF8 and fromUTF8 are called instead.
std::string encodeUtf8(std::wstring_view text);
// Appends the same bytes to out, for writers that build one large buffer.
void appendEncodedUtf8(std::string& out, std::wstring_view text);
std::wstring decodeUtf8(std::string_view bytes);
// The same from bytes the caller gives up, for a text that may be large: the bytes are freed as they are read,
// so the memory of both is never taken whole at once.
std::wstring decodeUtf8AndFree(std::string&& bytes);
// True when decodeUtf8 would replace nothing: encodeUtf8 of the decoded text gives the same bytes.
bool isValidUtf8(std::string_view bytes);

std::u16string toUtf16(std::wstring_view text);
std::wstring fromUtf16(std::u16string_view units);

// UTF-16LE bytes of the text, and back (an odd last byte is ignored).
std::vector<unsigned char> toUtf16LE(std::wstring_view text);
std::wstring fromUtf16LE(const unsigned char* bytes, size_t size);

// Length of the text in UTF-16 units.
size_t utf16Length(std::wstring_view text);

// Case-insensitive comparison and case mapping, the same everywhere in the program.
int compareNoCase(std::wstring_view a, std::wstring_view b);
bool equalsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring toLower(std::wstring_view text);
std::wstring toUpper(std::wstring_view text);
// Whether toUpper(text) holds toUpper(part), without an upper-case copy of the whole text.
bool containsNoCase(std::wstring_view text, std::wstring_view part);

// Leading and trailing white space removed.
std::wstring trim(std::wstring_view text);

// The C library's UTF-8 locale, so that letters outside ASCII count as letters; the classic locale where the
// system has none.
const std::locale& unicodeLocale();

} // namespace zrplatform
