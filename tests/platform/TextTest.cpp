/*
 * Checks the conversions between wide text, UTF-8 and UTF-16, the comparison and search that
 * ignore case, and the printf-like formatting. The tests compare results with literals written out
 * byte by byte, or with a second, simpler route to the same answer. Long inputs are there because
 * some functions work through text in pieces, so the interesting characters are placed around the
 * seams. Only the locale test touches process-wide state: it changes LC_NUMERIC and LOCPATH and
 * puts both back.
 */
#include "platform/Format.h"
#include "platform/Text.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <optional>

using namespace zrplatform;

namespace {

// Gives formatNarrowV, which takes a va_list, the call form of printf. The list must be ended
// after the text is built and before returning.
std::string narrowFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatNarrowV(format, args);
    va_end(args);
    return text;
}

} // namespace

TEST(Text, Utf8RoundTripsEveryPlane)
{
    // The four characters take one, two, three and four bytes in UTF-8, so each encoded length is
    // met once.
    const std::wstring text = L"a\u00e9\u20ac\U0001F600";
    EXPECT_EQ(encodeUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
}

TEST(Text, Utf8KeepsNulInBothDirections)
{
    using namespace std::literals;
    // The sv literals carry their length of three. A plain literal turned into a view would stop
    // at the NUL and compare only "a".
    EXPECT_EQ(encodeUtf8(L"a\0b"sv), "a\0b"sv);
    EXPECT_EQ(decodeUtf8("a\0b"sv), L"a\0b"sv);
}

TEST(Text, InvalidUtf8DecodesToReplacement)
{
    struct Case { std::string bytes; std::wstring text; };
    // The expected texts also fix how many replacements appear: an overlong pair or a three-byte
    // surrogate gives a single U+FFFD, while the "(" after a broken lead byte survives as a
    // character of its own.
    const Case cases[] = {
        {"\xFF", L"\uFFFD"},
        {"a\xC3", L"a\uFFFD"},
        {"\xC3(", L"\uFFFD("},
        {"\xC0\xAF", L"\uFFFD"},          // overlong
        {"\xED\xA0\x80", L"\uFFFD"},      // encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.text) << c.bytes;
        EXPECT_FALSE(isValidUtf8(c.bytes)) << c.bytes;
    }
    EXPECT_TRUE(isValidUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
}

TEST(Text, Utf8GivenUpDecodesAsUtf8Read)
{
    // Long enough to be decoded in pieces: characters of every length and broken sequences fall on the seams.
    const std::string unit = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82";
    // The unit is 13 bytes long, an odd length, so its characters shift against any even piece
    // size from one repetition to the next. The last case stops at 300001 bytes and adds two bytes
    // of a four-byte character, so the text also ends in a broken sequence.
    const std::string cases[] = {"", "plain", std::string(200000, 'x'), [&] {
        std::string bytes;
        while (bytes.size() < 300000)
            bytes += unit;
        return bytes + "\xF0\x9F";
    }()};
    for (const std::string& bytes : cases) {
        // The function consumes its argument, so it gets a copy and the original stays for the
        // reference decoding.
        std::string given = bytes;
        EXPECT_EQ(decodeUtf8AndFree(std::move(given)), decodeUtf8(bytes)) << bytes.size();
    }
}

TEST(Text, Utf16LeUsesSurrogatePairs)
{
    const std::wstring text = L"A\U0001F600";
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits give 0xD83D and its lower ten 0xDE00,
    // each stored low byte first. With the "A" that makes three units, as utf16Length must also
    // count.
    const std::vector<unsigned char> expected = {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(toUtf16LE(text), expected);
    EXPECT_EQ(utf16Length(text), 3u);
    EXPECT_EQ(fromUtf16LE(expected.data(), expected.size()), text);

    // These values lie beyond U+10FFFF and have no surrogate pair. Each becomes one U+FFFD unit,
    // and the length must agree with the conversion.
    const std::wstring noCharacters = {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1), L'a'};
    EXPECT_EQ(toUtf16(noCharacters), u"\uFFFD\uFFFDa");
    EXPECT_EQ(utf16Length(noCharacters), 3u);
}

TEST(Text, CaseInsensitiveComparisonCoversNonAscii)
{
    EXPECT_TRUE(equalsNoCase(L"\u00C9cole", L"\u00e9COLE"));
    EXPECT_LT(compareNoCase(L"abc", L"ABD"), 0);
    EXPECT_GT(compareNoCase(L"abcd", L"ABC"), 0);
    // The sharp s stays as it is instead of growing to "SS", so upper-casing keeps the length
    // here.
    EXPECT_EQ(toUpper(L"stra\u00dfe x"), L"STRA\u00dfE X");
    // "@" and "[" stand directly before "A" and after "Z" in ASCII, so a range check that is off
    // by one would change them.
    EXPECT_EQ(toLower(L"AZ@[ \u00C9COLE Zz"), L"az@[ \u00e9cole zz");
}

// As toUpper(text).find(toUpper(part)) answers, for a text of any length: a match across the place where the
// search goes on in another piece of the text is found.
TEST(Text, ContainsNoCaseFindsWhatTheUpperCaseCopiesHold)
{
    std::wstring longText(40000, L'a');
    // The offsets surround 16384, where a match is split between two pieces, and include both
    // ends: 39996 is the last place where four characters fit into 40000.
    for (const size_t at : {size_t{0}, size_t{16382}, size_t{16383}, size_t{16384}, size_t{39996}}) {
        std::wstring text = longText;
        text.replace(at, 4, L"\u00e9COL");
        EXPECT_TRUE(containsNoCase(text, L"\u00c9col")) << at;
        // One letter more must not match: after the four replaced characters comes an "a", or at
        // 39996 the end of the text.
        EXPECT_FALSE(containsNoCase(text, L"\u00c9cole")) << at;
    }
    const struct {
        const wchar_t* text;
        const wchar_t* part;
        bool contained;
    } cases[] = {
        {L"Stra\u00dfe", L"STRA\u00dfE", true},
        {L"", L"", true},
        {L"x", L"", true},
        {L"", L"x", false},
        {L"ab", L"abc", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsNoCase(c.text, c.part), c.contained) << zrplatform::encodeUtf8(c.text);
        // Holds the table itself to the definition, so a wrong expectation cannot pass unnoticed.
        EXPECT_EQ(toUpper(c.text).find(toUpper(c.part)) != std::wstring::npos, c.contained);
    }
    // A part longer than a piece of the text.
    const std::wstring part = L"b" + std::wstring(20000, L'A') + L"c";
    // The part has 20002 characters and begins at offset 30001 of the text. The second text has
    // one "a" too few and is shorter than the part.
    EXPECT_TRUE(containsNoCase(L"x" + std::wstring(30000, L'a') + L"B" + std::wstring(20000, L'a') + L"Cx", part));
    EXPECT_FALSE(containsNoCase(L"B" + std::wstring(19999, L'a') + L"C", part));
}

TEST(Format, WideConventions)
{
    // In a wide format %s takes wide text and %S narrow text.
    EXPECT_EQ(formatString(L"%s is already opened in %S.", L"D\u00e9j\u00e0.fwx", "another"),
              L"D\u00e9j\u00e0.fwx is already opened in another.");
    EXPECT_EQ(formatString(L"[%5d|%-4s|%c|%x|%%]", 42, L"ab", L'\u00e9', 255), L"[   42|ab  |\u00e9|ff|%]");
    EXPECT_EQ(formatString(L"%I64d %lld %.2f", 1LL << 40, -3LL, 2.5), L"1099511627776 -3 2.50");
    EXPECT_EQ(formatString(L"%d&%d", 30000000, -123), L"30000000&-123");
    // Each star takes its number from the arguments before the value. A negative width means
    // left-aligned, so -3 with 1 gives "1  ", and the zero flag pads -12 to six places behind the
    // sign, "-00012".
    EXPECT_EQ(formatString(L"[%*d|%-*d|%*d|%.*f|%0*I64d]", 5, 42, 3, 7, -3, 1, 2, 2.5, 6, -12LL),
              L"[   42|7  |1  |2.50|-00012]");
    // A precision cuts the text before the width pads it, so "xyz" under %6.2s gives four blanks
    // and "xy". A null pointer of either width prints as "(null)" and is padded like other text.
    EXPECT_EQ(formatString(L"[%.3s|%6.2s|%s|%.2hs|%-7S]", L"abcdef", L"xyz", static_cast<const wchar_t*>(nullptr),
                           "narrow", static_cast<const char*>(nullptr)),
              L"[abc|    xy|(null)|na|(null) ]");
}

TEST(Format, LongArgumentsAreWrittenWhole)
{
    const std::wstring longText(100000, L'x');
    EXPECT_EQ(formatString(L"<%s>", longText.c_str()).size(), 100002u);
}

TEST(Format, NumbersKeepThePointWhateverTheProcessLocale)
{
    // A locale whose decimal point is a comma, made for the test.
    fwktest::TemporaryFolder folder;
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // localedef reads it.
    std::ofstream(folder.path() / "comma") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + (folder.path() / "comma").string() + "' -f UTF-8 '" +
                                (folder.path() / "comma.UTF-8").string() + "' >/dev/null 2>&1";
    // The exit status is not needed: whether setlocale accepts the locale below decides if the
    // test goes on.
    std::system(command.c_str());
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* oldPath = std::getenv("LOCPATH");
    // Kept as a copy since setenv may invalidate what getenv returned. No value and an empty value
    // stay distinct, so an unset variable is unset again.
    const std::optional<std::string> savedPath = oldPath ? std::optional<std::string>(oldPath) : std::nullopt;
    ::setenv("LOCPATH", folder.path().c_str(), 1);
    // LOCPATH matters only while the locale is loaded, so it is restored straight after this call,
    // before the test can skip.
    const bool made = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
    if (savedPath)
        ::setenv("LOCPATH", savedPath->c_str(), 1);
    else
        ::unsetenv("LOCPATH");
    if (!made)
        GTEST_SKIP() << "localedef cannot make a locale here";
    const std::wstring wide = formatString(L"%.2f|%g", 2.5, 0.25);
    const std::string narrow = narrowFormat("%.1f", 1.5);
    // Restored before the expectations, so that the comma locale covers just the two formatting
    // calls and does not reach later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(wide, L"2.50|0.25");
    EXPECT_EQ(narrow, "1.5");
}
