#include "common/UTF8Conversion.h"

#include "platform/Text.h"

namespace zrcommon {

std::string unicodeToUTF8(std::wstring_view text)
{
    return zrplatform::encodeUtf8(text.substr(0, text.find(L'\0')));
}

void appendUTF8(std::string& out, std::wstring_view text)
{
    text = text.substr(0, text.find(L'\0'));
    const size_t at = out.size();
    // Text that is all ASCII, the usual case, is narrowed in one pass.
    char32_t all = 0;
    for (wchar_t c : text)
        all |= static_cast<char32_t>(c);
    if (all < 0x80) {
        out.resize(at + text.size());
        char* to = out.data() + at;
        for (wchar_t c : text)
            *to++ = static_cast<char>(c);
        return;
    }
    // Otherwise the exact length first, then the bytes, as encodeUtf8 makes them: anything that is not a
    // Unicode scalar value (a surrogate, or beyond U+10FFFF) is U+FFFD.
    const auto isScalar = [](char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); };
    size_t length = 0;
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 || !isScalar(c) ? 3 : 4;
    }
    out.resize(at + length);
    auto* to = reinterpret_cast<unsigned char*>(out.data() + at);
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (c < 0x80) {
            *to++ = static_cast<unsigned char>(c);
            continue;
        }
        if (!isScalar(c))
            c = 0xFFFD;
        if (c < 0x800) {
            *to++ = static_cast<unsigned char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *to++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *to++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *to++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        }
        *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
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
