#include "common/PatternFinders.h"

#include "common/ZRException.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <boost/regex.hpp>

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

std::wstring linkPattern(int flags)
{
    const bool web = (flags & 1) != 0;
    const bool email = (flags & 2) != 0;
    if (web && email)
        return zrplatform::formatString(L"(%s|%s)", EMAIL_PATTERN.c_str(), WEB_PATTERN.c_str());
    if (email)
        return EMAIL_PATTERN;
    if (web)
        return WEB_PATTERN;
    return std::wstring();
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

bool splitLinks(const std::wstring& text, std::list<TextSegment>& segments, int flags)
{
    segments.clear();
    if (text.empty())
        return false;
    // Compiled once for all the links of the text.
    const std::wstring pattern = linkPattern(flags);
    requireGroup(pattern);
    const boost::wregex expression = compile(pattern, false);
    bool foundLink = false;
    std::wstring rest = text;
    while (!rest.empty()) {
        const auto [start, end] = firstGroupSpan(rest, expression);
        if (start < 0 || end <= start) {
            segments.push_back({rest, false});
            break;
        }
        if (start > 0)
            segments.push_back({rest.substr(0, start), false});
        segments.push_back({rest.substr(start, end - start), true});
        foundLink = true;
        rest.erase(0, end);
    }
    return foundLink;
}

} // namespace zrcommon
