/*
 * Tests the search for web and e-mail addresses in running text and the general pattern helpers.
 * splitLinks is checked twice: against a table of hand-written segments, and on random text
 * against a plain regular-expression search built here from the same patterns. A change to
 * EMAIL_PATTERN or WEB_PATTERN reaches both sides of that second comparison, so only the table can
 * show that the patterns themselves are right.
 */
#include "common/PatternFinders.h"
#include "common/UTF8Conversion.h"
#include "common/ZRException.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <random>
#include <vector>

#include "platform/Format.h"
#include "platform/Text.h"

using namespace zrcommon;

namespace {

// The list goes in with an old segment, which would turn up in the result if splitLinks added to
// the list instead of replacing its content.
std::vector<TextSegment> split(const std::wstring& text, int flags, bool& found)
{
    std::list<TextSegment> segments{{L"stale", true}};
    found = splitLinks(text, segments, flags);
    return {segments.begin(), segments.end()};
}

} // namespace

TEST(PatternFinders, SplitLinksCutsTextIntoPlainAndLinkSegments)
{
    struct Case {
        std::wstring text;
        int flags;
        std::vector<TextSegment> segments;
    };
    const Case cases[] = {
        {L"mail anna.berg@example.com now", 3,
         {{L"mail ", false}, {L"anna.berg@example.com", true}, {L" now", false}}},
        {L"mail anna.berg@example.com now", 1, {{L"mail anna.berg@example.com now", false}}},
        {L"see www.example.com, then", 1, {{L"see ", false}, {L"www.example.com,", true}, {L" then", false}}},
        {L"HTTPS://Example.org/a?b=1", 1, {{L"HTTPS://Example.org/a?b=1", true}}},
        {L"http://a.de\tx_y@z.org", 3, {{L"http://a.de", true}, {L"\t", false}, {L"x_y@z.org", true}}},
        {L"an j\u00fcrgen@b\u00fccher.de bitte", 2,
         {{L"an ", false}, {L"j\u00fcrgen@b\u00fccher.de", true}, {L" bitte", false}}},
        {L"www.\u00e4rzte-\u00fcberall.de", 1, {{L"www.\u00e4rzte-\u00fcberall.de", true}}},
        {L"no links @ all", 3, {{L"no links @ all", false}}},
        {L"", 3, {}},
    };
    for (const auto& c : cases) {
        bool found = false;
        const auto segments = split(c.text, c.flags, found);
        EXPECT_EQ(segments, c.segments) << c.text;
        bool anyLink = false;
        for (const auto& segment : c.segments)
            anyLink = anyLink || segment.isLink;
        EXPECT_EQ(found, anyLink) << c.text;
    }
}

namespace {

// Links as the searching regular expression finds them, one leftmost match after another.
std::vector<TextSegment> splitBySearching(const std::wstring& text, int flags)
{
    // The code below reads group 1 as the whole link. The joined pattern gets outer brackets for
    // that, which moves the groups inside it up by one; a single pattern has to bring its own.
    const std::wstring pattern = flags == 3 ? zrplatform::formatString(L"(%s|%s)", EMAIL_PATTERN.c_str(), WEB_PATTERN.c_str())
                                            : (flags == 2 ? EMAIL_PATTERN : WEB_PATTERN);
    boost::wregex expression;
    // The locale has to be set before the pattern is assigned, because imbue discards an
    // expression that is already compiled.
    expression.imbue(zrplatform::unicodeLocale());
    expression.assign(pattern, boost::regex::perl | boost::regex::icase);
    std::vector<TextSegment> segments;
    std::wstring rest = text;
    boost::wsmatch match;
    // Each round cuts the link and the text before it off the front, so the next search sees the
    // rest as a text of its own. The loop relies on group 1 not being empty: a match of no length
    // at position 0 would leave the rest unchanged.
    while (!rest.empty() && boost::regex_search(rest, match, expression)) {
        const auto start = static_cast<size_t>(match.position(1));
        if (start > 0)
            segments.push_back({rest.substr(0, start), false});
        segments.push_back({rest.substr(start, static_cast<size_t>(match.length(1))), true});
        rest.erase(0, start + static_cast<size_t>(match.length(1)));
    }
    if (!rest.empty())
        segments.push_back({rest, false});
    return segments;
}

} // namespace

TEST(PatternFinders, SplitLinksFindsWhatTheSearchingExpressionFinds)
{
    const std::wstring alphabet = L"aZ9_.-@:/ hHtTpPsSwW\t\n\u00a0\u00e9\u4e2d,;?=";
    // The fixed seed, with plain remainders instead of library distributions, gives the same texts
    // on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        std::wstring text;
        const size_t length = random() % 24;
        for (size_t i = 0; i < length; ++i) {
            // Now and then a whole prefix, so that web addresses come up too.
            static const wchar_t* const pieces[] = {L"http://", L"https://", L"www.", L"HTTP://", L"a@b"};
            if (random() % 8 == 0)
                text += pieces[random() % 5];
            else
                text += alphabet[random() % alphabet.size()];
        }
        for (int flags : {1, 2, 3}) {
            bool found = false;
            const std::vector<TextSegment> expected = splitBySearching(text, flags);
            EXPECT_EQ(expected, split(text, flags, found)) << "flags " << flags << ": " << zrcommon::toUTF8(text);
            bool anyLink = false;
            for (const auto& segment : expected)
                anyLink = anyLink || segment.isLink;
            EXPECT_EQ(anyLink, found);
        }
        // Stops after the first round that fails, so that one bad text does not flood the output
        // with thousands of reports.
        if (HasFailure())
            break;
    }
}

TEST(PatternFinders, SplitLinksWithoutKnownFlagsThrows)
{
    std::list<TextSegment> segments;
    EXPECT_THROW(splitLinks(L"www.example.com", segments, 4), ZRException);
}

// The pair holds the start of the first group and the position after its end: in the first text
// the plus sign is at 5 and "49" at 6 and 7, giving 6 and 8. The e-mail range ends at 25, not 24,
// because the pattern takes in the final full stop.
TEST(PatternFinders, FindFirstMatchGivesTheGroupRange)
{
    EXPECT_EQ(findFirstMatch(L"call +49 30 1234 now", L"[+](\\d+) ", true), std::make_pair(6, 8));
    EXPECT_EQ(findFirstMatch(L"Write to Ann@Example.com.", EMAIL_PATTERN, false), std::make_pair(9, 25));
    EXPECT_EQ(findFirstMatch(L"WWW.EXAMPLE.COM", L"(www\\.\\w+)", true), std::make_pair(-1, -1));
    EXPECT_EQ(findFirstMatch(L"WWW.EXAMPLE.COM", L"(www\\.\\w+)", false), std::make_pair(0, 11));
    EXPECT_EQ(findFirstMatch(L"nothing here", EMAIL_PATTERN, false), std::make_pair(-1, -1));
}

// An unpaired bracket gets the same message as none at all, rather than a syntax error from the
// regex library.
TEST(PatternFinders, FindFirstMatchRefusesAPatternWithoutBrackets)
{
    for (const std::wstring pattern : {L"www\\.\\w+", L"(www", L"www)"}) {
        try {
            findFirstMatch(L"www.example.com", pattern, false);
            ADD_FAILURE() << "no exception for " << pattern;
        } catch (const ZRException& e) {
            EXPECT_EQ(e.message,
                      L"The regular expression string does not include any brackets, don't know what you're looking for!!");
        }
    }
}

// An address with other words in front fails here, although findFirstMatch would find it.
TEST(PatternFinders, MatchesPatternTestsTheWholeText)
{
    EXPECT_TRUE(matchesPattern(L"Anna.Berg@Example.com", EMAIL_PATTERN, false));
    EXPECT_TRUE(matchesPattern(L"\u00e9lise@caf\u00e9.fr", EMAIL_PATTERN, false));
    EXPECT_FALSE(matchesPattern(L"mail Anna.Berg@Example.com", EMAIL_PATTERN, false));
    EXPECT_FALSE(matchesPattern(L"www.example.com", EMAIL_PATTERN, false));
    EXPECT_TRUE(matchesPattern(L"ABC", L"abc", false));
    EXPECT_FALSE(matchesPattern(L"ABC", L"abc", true));
}
