/*
 * Cuts the input at its first NUL and leaves the conversion to the platform layer.
 */
#include "common/UTF8Conversion.h"

#include "platform/Text.h"

namespace zrcommon {

std::string unicodeToUTF8(std::wstring_view text)
{
    // Without a NUL find gives npos, and substr(0, npos) keeps the whole text.
    return zrplatform::encodeUtf8(text.substr(0, text.find(L'\0')));
}

void appendUTF8(std::string& out, std::wstring_view text)
{
    zrplatform::appendEncodedUtf8(out, text.substr(0, text.find(L'\0')));
}

std::wstring utf8ToUnicode(std::string_view bytes)
{
    return zrplatform::decodeUtf8(bytes.substr(0, bytes.find('\0')));
}

std::wstring utf8ToUnicode(const char* bytes)
{
    return bytes ? zrplatform::decodeUtf8(bytes) : std::wstring();
}

} // namespace zrcommon
