#include "platform/Text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <locale>

namespace zrplatform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

void appendUtf8(std::string& out, char32_t c)
{
    if (!isScalar(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const std::ctype<wchar_t>& wideCtype()
{
    return std::use_facet<std::ctype<wchar_t>>(unicodeLocale());
}

void toUpperInPlace(wchar_t* begin, wchar_t* end)
{
    // ASCII, most of what is searched, maps without the table; the rest goes through it.
    for (wchar_t* c = begin; c != end; ++c) {
        if (*c >= 0x80) {
            wideCtype().toupper(c, end);
            return;
        }
        if (*c >= L'a' && *c <= L'z')
            *c = static_cast<wchar_t>(*c - (L'a' - L'A'));
    }
}

} // namespace

const std::locale& unicodeLocale()
{
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return locale;
}

std::string encodeUtf8(std::wstring_view text)
{
    std::string out;
    appendEncodedUtf8(out, text);
    return out;
}

void appendEncodedUtf8(std::string& out, std::wstring_view text)
{
    // Text that is all ASCII, the usual case, is narrowed in one pass.
    char32_t all = 0;
    for (wchar_t c : text)
        all |= static_cast<char32_t>(c);
    if (all < 0x80) {
        const size_t at = out.size();
        out.resize(at + text.size());
        char* to = out.data() + at;
        for (wchar_t c : text)
            *to++ = static_cast<char>(c);
        return;
    }
    out.reserve(out.size() + text.size());
    for (wchar_t c : text)
        appendUtf8(out, static_cast<char32_t>(c));
}

namespace {

// One character of UTF-8 at bytes[at] (not ASCII): its code point, or U+FFFD for a broken sequence, which
// resumes at the next byte that did not fit.
struct DecodedCharacter {
    char32_t c;
    size_t next;
    bool valid;
};

DecodedCharacter decodeSequence(std::string_view bytes, size_t at)
{
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; minimum = 0x10000; }
    else return {kReplacement, at + 1, false};
    size_t j = at + 1;
    int k = 0;
    for (; k < extra && j < bytes.size(); ++k, ++j) {
        const auto b = static_cast<unsigned char>(bytes[j]);
        if ((b & 0xC0) != 0x80)
            break;
        c = (c << 6) | (b & 0x3F);
    }
    if (k < extra || c < minimum || !isScalar(c))
        return {kReplacement, k < extra ? j : at + 1 + extra, false};
    return {c, j, true};
}

// Decodes the characters of bytes from `at` on into `to` until `limit` characters are written or the bytes end;
// returns the characters written and leaves `at` at the first byte not read.
size_t decodeInto(std::string_view bytes, size_t& at, wchar_t* to, size_t limit)
{
    size_t written = 0;
    while (written < limit && at < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[at]);
        if (b0 < 0x80) {
            to[written++] = static_cast<wchar_t>(b0);
            ++at;
            continue;
        }
        const DecodedCharacter decoded = decodeSequence(bytes, at);
        to[written++] = static_cast<wchar_t>(decoded.c);
        at = decoded.next;
    }
    return written;
}

size_t decodedLength(std::string_view bytes)
{
    size_t characters = 0;
    for (size_t i = 0; i < bytes.size(); ++characters)
        i = static_cast<unsigned char>(bytes[i]) < 0x80 ? i + 1 : decodeSequence(bytes, i).next;
    return characters;
}

// Gives the memory of the whole pages within buffer[from, to) back to the system, for a buffer that is about to
// be freed (they read as zeros after it). Returns the offset up to which the pages are given back.
size_t releasePages(char* buffer, size_t from, size_t to)
{
    static const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<uintptr_t>(buffer);
    const uintptr_t first = (base + from + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (base + to) & ~(pageSize - 1);
    if (end <= first)
        return from;
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    return end - base;
}

} // namespace

std::wstring decodeUtf8(std::string_view bytes)
{
    // Text that is all ASCII, the usual case, is widened in one pass.
    unsigned char all = 0;
    for (char c : bytes)
        all |= static_cast<unsigned char>(c);
    if (all < 0x80)
        return std::wstring(bytes.begin(), bytes.end());
    // Never more characters than bytes: written in place, not appended one by one.
    std::wstring out(bytes.size(), L'\0');
    size_t at = 0;
    out.resize(decodeInto(bytes, at, out.data(), out.size()));
    return out;
}

std::wstring decodeUtf8AndFree(std::string&& bytes)
{
    constexpr size_t kPiece = 1 << 16; // characters
    std::wstring out;
    if (bytes.size() <= kPiece) {
        out = decodeUtf8(std::string_view(bytes));
    } else {
        // The text is reserved, not filled, so its memory is taken as the pieces are appended, while the pages
        // of the bytes already read are given back: at no time are the bytes and the text held whole together.
        out.reserve(decodedLength(bytes));
        std::wstring piece(kPiece, L'\0');
        size_t released = 0;
        for (size_t at = 0; at < bytes.size();) {
            out.append(piece.data(), decodeInto(bytes, at, piece.data(), kPiece));
            released = releasePages(bytes.data(), released, at);
        }
    }
    std::string().swap(bytes);
    return out;
}

bool isValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const DecodedCharacter decoded = decodeSequence(bytes, i);
        if (!decoded.valid)
            return false;
        i = decoded.next;
    }
    return true;
}

std::u16string toUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (!isScalar(c))
            c = kReplacement;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::wstring fromUtf16(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += static_cast<wchar_t>(kReplacement);
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::vector<unsigned char> toUtf16LE(std::wstring_view text)
{
    const std::u16string units = toUtf16(text);
    std::vector<unsigned char> out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        out.push_back(static_cast<unsigned char>(u & 0xFF));
        out.push_back(static_cast<unsigned char>(u >> 8));
    }
    return out;
}

std::wstring fromUtf16LE(const unsigned char* bytes, size_t size)
{
    std::u16string units;
    units.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return fromUtf16(units);
}

size_t utf16Length(std::wstring_view text)
{
    size_t n = 0;
    // As toUtf16 counts: a value that is no character becomes the one-unit U+FFFD.
    for (wchar_t wc : text) {
        const auto c = static_cast<char32_t>(wc);
        n += isScalar(c) && c >= 0x10000 ? 2 : 1;
    }
    return n;
}

std::wstring toLower(std::wstring_view text)
{
    std::wstring out(text);
    // ASCII, most of what is folded, maps without the table; the rest goes through it.
    for (wchar_t* c = out.data(); c != out.data() + out.size(); ++c) {
        if (*c >= 0x80) {
            wideCtype().tolower(c, out.data() + out.size());
            break;
        }
        if (*c >= L'A' && *c <= L'Z')
            *c = static_cast<wchar_t>(*c + (L'a' - L'A'));
    }
    return out;
}

std::wstring toUpper(std::wstring_view text)
{
    std::wstring out(text);
    toUpperInPlace(out.data(), out.data() + out.size());
    return out;
}

bool containsNoCase(std::wstring_view text, std::wstring_view part)
{
    if (part.size() > text.size())
        return false;
    const std::wstring upperPart = toUpper(part);
    // The text is upper-cased a block at a time; each block reaches the part's length less one into the next,
    // so a match across the border is found in the first of the two. A block is never shorter than the part, so
    // the text is copied about twice at most.
    const size_t step = std::max<size_t>(1 << 14, part.size());
    const size_t overlap = part.empty() ? 0 : part.size() - 1;
    std::wstring block;
    for (size_t start = 0; start + part.size() <= text.size(); start += step) {
        block.assign(text.substr(start, step + overlap));
        toUpperInPlace(block.data(), block.data() + block.size());
        if (block.find(upperPart) != std::wstring::npos)
            return true;
    }
    return false;
}

int compareNoCase(std::wstring_view a, std::wstring_view b)
{
    const auto& ctype = wideCtype();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t x = ctype.tolower(a[i]);
        const wchar_t y = ctype.tolower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

std::wstring trim(std::wstring_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(static_cast<wint_t>(text[begin])))
        ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(text[end - 1])))
        --end;
    return std::wstring(text.substr(begin, end - begin));
}

} // namespace zrplatform
