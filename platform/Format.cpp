/*
 * Builds text from printf-style formats. The wide formatter walks the format itself: it handles
 * text and characters directly, and rebuilds each numeric conversion as a small format for the C
 * library, whose output it appends. The narrow formatter leaves the whole format to the C library.
 * Both switch the calling thread to the "C" locale while numbers are written. Argument types must
 * match the conversions, since nothing checks them.
 */
#include "platform/Format.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <locale.h>
#include <string_view>
#include <vector>

namespace zrplatform {

namespace {

// Numbers are written with the "C" locale's point whatever locale the process runs in (a Qt program
// takes the user's); the switch holds for the calling thread only.
class CNumbersOnThisThread {
public:
    // uselocale returns the locale that was active, and the destructor puts it back even when an
    // exception leaves the scope. Nested use works, as each object restores what it found.
    CNumbersOnThisThread() : m_Previous(uselocale(cLocale())) {}
    ~CNumbersOnThisThread() { uselocale(m_Previous); }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    static locale_t cLocale()
    {
        // Created once on first use and shared by all threads for the life of the process.
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }

    locale_t m_Previous;
};

// A text this long is worth reserving room for before it is appended.
constexpr size_t kLongText = 4096;

// Formats one numeric conversion through the C library; the va_list form keeps non-literal specs legal.
int formatOne(std::vector<wchar_t>& buffer, const wchar_t* cFormat, ...)
{
    const CNumbersOnThisThread cNumbers;
    for (;;) {
        va_list args;
        // Each try starts the arguments afresh, because the previous call has consumed them.
        va_start(args, cFormat);
        const int written = std::vswprintf(buffer.data(), buffer.size(), cFormat, args);
        va_end(args);
        if (written >= 0)
            return written;
        // vswprintf reports a buffer that is too small only by a negative result, without the size
        // needed, so the size is doubled until the text fits. The caller's buffer stays enlarged
        // for its later conversions.
        buffer.resize(buffer.size() * 2);
    }
}

void pad(std::wstring& out, std::wstring_view text, int width, bool leftAlign)
{
    // Text wider than the field is kept whole: width 5 puts three spaces beside "ab" and none
    // beside "abcdefg".
    const int fill = width - static_cast<int>(text.size());
    if (fill > 0 && !leftAlign)
        out.append(static_cast<size_t>(fill), L' ');
    out += text;
    if (fill > 0 && leftAlign)
        out.append(static_cast<size_t>(fill), L' ');
}

} // namespace

std::wstring formatString(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = formatStringV(format, args);
    va_end(args);
    return result;
}

std::wstring formatStringV(const wchar_t* format, va_list args)
{
    std::wstring out;
    std::vector<wchar_t> buffer(128);
    va_list ap;
    // Arguments are taken from a copy, which leaves the caller's list where it was.
    va_copy(ap, args);
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        // The position of the percent sign is kept so that an unknown conversion can be copied out
        // whole.
        const wchar_t* start = p++;
        if (*p == L'%') {
            out += L'%';
            continue;
        }
        bool leftAlign = false;
        std::wstring flags;
        // The test for the end of the format is needed because wcschr also finds the terminating
        // zero.
        while (*p && std::wcschr(L"-+ #0", *p)) {
            if (*p == L'-')
                leftAlign = true;
            flags += *p++;
        }
        int width = 0;
        if (*p == L'*') {
            width = va_arg(ap, int);
            // A negative width given through '*' means left alignment: -6 acts as a width of 6
            // with the '-' flag.
            if (width < 0) {
                leftAlign = true;
                width = -width;
            }
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9')
                width = width * 10 + (*p++ - L'0');
        }
        int precision = -1;
        if (*p == L'.') {
            ++p;
            // A point with no digits after it means precision zero, which differs from no
            // precision at all (-1).
            precision = 0;
            if (*p == L'*') {
                // A negative precision counts as none.
                precision = std::max(va_arg(ap, int), -1);
                ++p;
            } else {
                while (*p >= L'0' && *p <= L'9')
                    precision = precision * 10 + (*p++ - L'0');
            }
        }
        enum class Size { Int, Long, LongLong, Short, Char, SizeT, LongDouble } size = Size::Int;
        const wchar_t* lengthModifier = L"";
        bool wideForced = false;
        bool narrowForced = false;
        // The longer modifiers are tested before their one-letter beginnings, or "ll" would be
        // taken as "l" and leave an 'l' as the conversion. I64 is handed on as "ll".
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') { size = Size::LongLong; lengthModifier = L"ll"; p += 3; }
        else if (p[0] == L'l' && p[1] == L'l') { size = Size::LongLong; lengthModifier = L"ll"; p += 2; }
        else if (p[0] == L'h' && p[1] == L'h') { size = Size::Char; lengthModifier = L"hh"; p += 2; }
        else if (*p == L'l') { size = Size::Long; lengthModifier = L"l"; wideForced = true; ++p; }
        else if (*p == L'h') { size = Size::Short; lengthModifier = L"h"; narrowForced = true; ++p; }
        else if (*p == L'z') { size = Size::SizeT; lengthModifier = L"z"; ++p; }
        else if (*p == L'L') { size = Size::LongDouble; lengthModifier = L"L"; ++p; }
        const wchar_t conv = *p;
        // The format ended inside a conversion; the unfinished piece is dropped.
        if (!conv)
            break;
        // The conversion for the C library, with the width and precision taken from '*' written out.
        const auto cFormatOf = [&] {
            std::wstring cFormat = L"%" + flags;
            // Adds the sign that a negative '*' width implied: "%*d" with -6 becomes "%-6d".
            if (leftAlign && flags.find(L'-') == std::wstring::npos)
                cFormat += L'-';
            if (width > 0)
                cFormat += std::to_wstring(width);
            if (precision >= 0)
                cFormat += L"." + std::to_wstring(precision);
            return cFormat + lengthModifier + conv;
        };

        switch (conv) {
        case L's':
        case L'S': {
            // Plain %s takes wide text and plain %S narrow text. An 'h' makes %s narrow and an 'l'
            // makes %S wide.
            const bool wide = (conv == L's' && !narrowForced) || (conv == L'S' && wideForced);
            // A wide text is appended from where it stands: a long one is not copied on the way.
            std::wstring decoded;
            std::wstring_view text = L"(null)";
            if (wide) {
                // The whole length is measured here, so the text must end in a zero even when a
                // precision shortens it.
                if (const wchar_t* s = va_arg(ap, const wchar_t*))
                    text = s;
            } else if (const char* s = va_arg(ap, const char*)) {
                decoded = decodeUtf8(s);
                text = decoded;
            }
            // The cut comes after decoding, so a precision counts wide characters and not UTF-8
            // bytes. It applies to the null text too: "%.3s" gives "(nu".
            if (precision >= 0 && static_cast<size_t>(precision) < text.size())
                text = text.substr(0, static_cast<size_t>(precision));
            // A long text comes with room for the rest of the format and a few short conversions in it: the few
            // characters after it would otherwise move the whole result into a buffer twice its size.
            if (text.size() > kLongText)
                out.reserve(out.size() + text.size() + std::wcslen(p) + 64);
            pad(out, text, width, leftAlign);
            break;
        }
        case L'c':
        case L'C': {
            const bool wide = (conv == L'c' && !narrowForced) || (conv == L'C' && wideForced);
            const int value = va_arg(ap, int);
            // The step through unsigned char keeps a narrow code such as 0xE9 at 233, where a
            // signed char would make it negative.
            const wchar_t c = wide ? static_cast<wchar_t>(value) : static_cast<wchar_t>(static_cast<unsigned char>(value));
            pad(out, std::wstring_view(&c, 1), width, leftAlign);
            break;
        }
        case L'd': case L'i': case L'u': case L'x': case L'X': case L'o': {
            const std::wstring cFormat = cFormatOf();
            int n = 0;
            switch (size) {
            case Size::LongLong: n = formatOne(buffer, cFormat.c_str(), va_arg(ap, long long)); break;
            case Size::Long: n = formatOne(buffer, cFormat.c_str(), va_arg(ap, long)); break;
            case Size::SizeT: n = formatOne(buffer, cFormat.c_str(), va_arg(ap, size_t)); break;
            // Short and char arguments arrive promoted to int; the "h" or "hh" left in the rebuilt
            // format makes the C library narrow them.
            default: n = formatOne(buffer, cFormat.c_str(), va_arg(ap, int)); break;
            }
            out.append(buffer.data(), static_cast<size_t>(n));
            break;
        }
        case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A': {
            // For "%*.2f" with 8 and 3.14159 the rebuilt format is "%8.2f", which gives four
            // spaces and "3.14".
            const std::wstring cFormat = cFormatOf();
            const int n = size == Size::LongDouble ? formatOne(buffer, cFormat.c_str(), va_arg(ap, long double))
                                                   : formatOne(buffer, cFormat.c_str(), va_arg(ap, double));
            out.append(buffer.data(), static_cast<size_t>(n));
            break;
        }
        case L'p': {
            // Flags, width and precision are not applied to pointers.
            const int n = formatOne(buffer, L"%p", va_arg(ap, void*));
            out.append(buffer.data(), static_cast<size_t>(n));
            break;
        }
        default:
            // Unknown conversion: keep it literally.
            out.append(start, static_cast<size_t>(p - start + 1));
            break;
        }
    }
    va_end(ap);
    return out;
}

std::string formatNarrowV(const char* format, va_list args)
{
    const CNumbersOnThisThread cNumbers;
    va_list measure;
    va_copy(measure, args);
    // The first pass writes nothing and only measures. Each pass needs its own copy of the
    // arguments, because formatting consumes them.
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error and an empty result both give an empty string.
    if (needed <= 0)
        return {};
    // One extra byte holds the terminating zero that vsnprintf writes; the final resize drops it.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    va_list ap;
    va_copy(ap, args);
    std::vsnprintf(out.data(), out.size(), format, ap);
    va_end(ap);
    out.resize(static_cast<size_t>(needed));
    return out;
}

} // namespace zrplatform
