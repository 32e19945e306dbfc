#include "common/PatternFinders.h"

#include "common/ZRException.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <array>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <stdexcept>

namespace zrcommon {

const std::wstring EMAIL_PATTERN = L"([\\w\\.-]+@[\\w-]+[^\\s]+)";
const std::wstring WEB_PATTERN = L"((http://[\\w-]+[^\\s]*)|(https://[\\w-]+[^\\s]*)|(www\\.[\\w-]+[^\\s]*))";

namespace {

boost::wregex compile(const std::wstring& pattern, bool caseSensitive)
{
    boost::wregex expression;
    // Letters outside ASCII belong to \w only under a Unicode locale.
    expression.imbue(zrplatform::unicodeLocale());
    expression.assign(pattern, caseSensitive ? boost::regex::perl : boost::regex::perl | boost::regex::icase);
    return expression;
}

void requireGroup(const std::wstring& pattern)
{
    if (pattern.find(L'(') == std::wstring::npos || pattern.find(L')') == std::wstring::npos)
        throw ZRException(L"The regular expression string does not include any brackets, don't know what you're looking for!!");
}

// Start and end of the first group's match in the text; {-1, -1} when there is none.
std::pair<int, int> firstGroupSpan(const std::wstring& text, const boost::wregex& expression)
{
    boost::wsmatch match;
    try {
        if (!boost::regex_search(text, match, expression) || !match[1].matched)
            return {-1, -1};
    } catch (const std::runtime_error&) {
        // Boost gives up on a search whose cost explodes (a word of many thousand characters): no link.
        return {-1, -1};
    }
    const int start = static_cast<int>(match.position(1));
    return {start, start + static_cast<int>(match.length(1))};
}

} // namespace

std::pair<int, int> findFirstMatch(const std::wstring& text, const std::wstring& pattern, bool matchCase)
{
    requireGroup(pattern);
    return firstGroupSpan(text, compile(pattern, matchCase));
}

bool matchesPattern(const std::wstring& text, const std::wstring& pattern, bool caseSensitive)
{
    const boost::wregex expression = compile(pattern, caseSensitive);
    try {
        return boost::regex_match(text, expression);
    } catch (const std::runtime_error&) {
        return false;
    }
}

namespace {

// The character classes of the link patterns, as their regular expressions see them under the Unicode locale.
class LinkCharacters {
public:
    LinkCharacters() : m_Types(std::use_facet<std::ctype<wchar_t>>(zrplatform::unicodeLocale()))
    {
        // The locale is asked once for each ASCII character, in the one table of the program: a long note is
        // mostly ASCII, and the facet's lookup costs more than the rest of the scan.
        for (wchar_t c = 0; c < ASCII_END; ++c) {
            m_AsciiSpace[static_cast<size_t>(c)] = m_Types.is(std::ctype_base::space, c);
            m_AsciiWord[static_cast<size_t>(c)] = c == L'_' || m_Types.is(std::ctype_base::alnum, c);
        }
    }

    bool isSpace(wchar_t c) const
    {
        return isAscii(c) ? m_AsciiSpace[static_cast<size_t>(c)] : m_Types.is(std::ctype_base::space, c);
    }
    bool isWord(wchar_t c) const
    {
        return isAscii(c) ? m_AsciiWord[static_cast<size_t>(c)] : m_Types.is(std::ctype_base::alnum, c);
    }

private:
    static constexpr wchar_t ASCII_END = 128;
    static bool isAscii(wchar_t c) { return c >= 0 && c < ASCII_END; }

    const std::ctype<wchar_t>& m_Types;
    std::array<bool, ASCII_END> m_AsciiSpace{};
    std::array<bool, ASCII_END> m_AsciiWord{};
};

const LinkCharacters& linkCharacters()
{
    static const LinkCharacters characters;
    return characters;
}

bool startsWithNoCase(const std::wstring& text, size_t at, size_t end, const wchar_t* prefix)
{
    for (; *prefix; ++prefix, ++at)
        if (at >= end || static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[at]))) != *prefix)
            return false;
    return true;
}

// Where the leftmost link of the word [begin, end) starts, else npos. Every part of both patterns excludes
// white space and ends in a greedy run of anything else, so a link is found within one word and runs to
// its end: the patterns need not be searched at every position, which costs the square of a long word.
size_t linkStart(const std::wstring& text, size_t begin, size_t end, int flags, const LinkCharacters& characters)
{
    size_t found = std::wstring::npos;
    if (flags & 2) {
        // [\w.-]+@[\w-]+[^\s]+ : a run of name characters, '@', a domain character and at least one more.
        const auto isName = [&](wchar_t c) { return c == L'.' || c == L'-' || characters.isWord(c); };
        for (size_t at = begin; at < end;) {
            if (!isName(text[at])) {
                ++at;
                continue;
            }
            const size_t runStart = at;
            while (at < end && isName(text[at]))
                ++at;
            if (at + 2 < end && text[at] == L'@' && (text[at + 1] == L'-' || characters.isWord(text[at + 1]))) {
                found = runStart;
                break;
            }
        }
    }
    if (flags & 1) {
        // (http://|https://|www.)[\w-]+[^\s]* , letters in any case.
        const size_t last = std::min(end, found);
        for (size_t at = begin; at < last; ++at) {
            // Every prefix starts with an h or a w: most positions are passed over at one look.
            const wchar_t first = text[at];
            if (first != L'h' && first != L'H' && first != L'w' && first != L'W')
                continue;
            for (const wchar_t* prefix : {L"http://", L"https://", L"www."}) {
                const size_t after = at + std::wcslen(prefix);
                if (startsWithNoCase(text, at, end, prefix) && after < end
                    && (text[after] == L'-' || characters.isWord(text[after])))
                    return at;
            }
        }
    }
    return found;
}

// Calls onLink (start, end) for each link, in text order, until it answers false; true when it met a link.
template <typename OnLink>
bool forEachLink(const std::wstring& text, int flags, OnLink onLink)
{
    if ((flags & 3) == 0)
        requireGroup(std::wstring());
    const LinkCharacters& characters = linkCharacters();
    bool foundLink = false;
    for (size_t at = 0; at < text.size();) {
        if (characters.isSpace(text[at])) {
            ++at;
            continue;
        }
        size_t wordEnd = at;
        while (wordEnd < text.size() && !characters.isSpace(text[wordEnd]))
            ++wordEnd;
        const size_t start = linkStart(text, at, wordEnd, flags, characters);
        if (start != std::wstring::npos) {
            foundLink = true;
            if (!onLink(start, wordEnd))
                break;
        }
        at = wordEnd;
    }
    return foundLink;
}

} // namespace

bool splitLinks(const std::wstring& text, std::list<TextSegment>& segments, int flags)
{
    segments.clear();
    size_t plainStart = 0;
    const bool foundLink = forEachLink(text, flags, [&](size_t start, size_t end) {
        if (start > plainStart)
            segments.push_back({text.substr(plainStart, start - plainStart), false});
        segments.push_back({text.substr(start, end - start), true});
        plainStart = end;
        return true;
    });
    if (plainStart < text.size())
        segments.push_back({text.substr(plainStart), false});
    return foundLink;
}

bool containsLink(const std::wstring& text, int flags)
{
    return forEachLink(text, flags, [](size_t, size_t) { return false; });
}

} // namespace zrcommon
