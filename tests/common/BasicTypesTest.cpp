/*
 * Pins down the edge cases of number parsing, unit and UTF-8 conversion and the byte buffer. The
 * number functions differ on purpose in strictness, so the same text may pass one and fail
 * another. Expected failures go through failureOf, which turns the exception into its message so
 * that it can be compared like a value.
 */
#include "common/UTF8Conversion.h"
#include "common/ZRByteBuffer.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <optional>
#include <string>

using namespace zrcommon;

namespace {

// A call that does not throw gives a text no real message equals, so a missing exception shows up
// as a failed comparison. Exceptions of other types pass through to the test framework.
std::wstring failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZRException& e) {
        return e.message;
    }
    return L"(no exception)";
}

} // namespace

// A lone sign counts as an integer here, though parseInt refuses it below. A true result therefore
// does not promise that the text converts.
TEST(ZRNumbers, IntegerTests)
{
    EXPECT_TRUE(ZRNumbers::isInt(L"+", true));
    EXPECT_FALSE(ZRNumbers::isInt(L"-5", false));
    EXPECT_TRUE(ZRNumbers::isInt(L"-5", true));
    EXPECT_FALSE(ZRNumbers::isInt(L"", true));
    EXPECT_FALSE(ZRNumbers::isInt(L"1-", true));
}

TEST(ZRNumbers, ParseIntRules)
{
    struct Case {
        const wchar_t* text;
        bool signs;
        IntOverflow overflow;
        std::optional<long long> expected;
    };
    constexpr long long MAX = 2147483647, MIN = -MAX - 1;
    // Clamping rescues only numbers that are out of range, never malformed text: 2147483648 gives
    // MAX with clamp and nothing with fail, while "+", "" and " 4" give nothing in either mode.
    // Digits are ASCII only, so the Arabic-Indic four is refused.
    const Case cases[] = {
        {L"42", false, IntOverflow::fail, 42},
        {L"-0", true, IntOverflow::fail, 0},
        {L"+7", true, IntOverflow::fail, 7},
        {L"+7", false, IntOverflow::fail, std::nullopt},
        {L"-7", false, IntOverflow::clamp, std::nullopt},
        {L"007", false, IntOverflow::fail, 7},
        {L"+", true, IntOverflow::clamp, std::nullopt},
        {L"-", true, IntOverflow::clamp, std::nullopt},
        {L"", true, IntOverflow::clamp, std::nullopt},
        {L" 4", true, IntOverflow::clamp, std::nullopt},
        {L"4 ", true, IntOverflow::clamp, std::nullopt},
        {L"4-", true, IntOverflow::clamp, std::nullopt},
        {L"--4", true, IntOverflow::clamp, std::nullopt},
        {L"0x10", true, IntOverflow::clamp, std::nullopt},
        {L"\u0664", true, IntOverflow::clamp, std::nullopt},
        {L"2147483647", true, IntOverflow::fail, MAX},
        {L"2147483648", true, IntOverflow::fail, std::nullopt},
        {L"2147483648", true, IntOverflow::clamp, MAX},
        {L"-2147483648", true, IntOverflow::fail, MIN},
        {L"-2147483649", true, IntOverflow::fail, std::nullopt},
        {L"-2147483649", true, IntOverflow::clamp, MIN},
        {L"99999999999999999999999999", false, IntOverflow::clamp, MAX},
        {L"-99999999999999999999999999", true, IntOverflow::clamp, MIN},
        {L"99999999999999999999999999", false, IntOverflow::fail, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRNumbers::parseInt(c.text, c.signs, c.overflow), c.expected) << c.text;
    // A range of the caller's own: a stored unsigned counter.
    EXPECT_EQ(ZRNumbers::parseInt(L"4294967295", false, IntOverflow::fail, 0, 4294967295LL), 4294967295LL);
    EXPECT_EQ(ZRNumbers::parseInt(L"4294967296", false, IntOverflow::clamp, 0, 4294967295LL), 4294967295LL);
    // Clamping works at the lower bound too: 5 lies below 10 to 20 and becomes 10.
    EXPECT_EQ(ZRNumbers::parseInt(L"5", false, IntOverflow::clamp, 10, 20), 10);
}

// Looser than parseInt: empty text is 0, leading white space is skipped and values out of range
// are clamped. Anything left over after the digits, even a single space, still throws.
TEST(ZRNumbers, ToInt)
{
    EXPECT_EQ(ZRNumbers::toInt(L""), 0);
    EXPECT_EQ(ZRNumbers::toInt(L" 42"), 42);
    EXPECT_EQ(ZRNumbers::toInt(L"-17"), -17);
    EXPECT_EQ(ZRNumbers::toInt(L"99999999999"), 2147483647);
    EXPECT_EQ(ZRNumbers::toInt(L"-99999999999"), -2147483647 - 1);
    for (const wchar_t* bad : {L"+", L"42 ", L"4x", L"-"})
        EXPECT_EQ(failureOf([&] { ZRNumbers::toInt(bad); }), L"ZRNumbers::toInt failed!") << bad;
}

TEST(ZRNumbers, ToIntKeepsTheCLocaleWhateverTheProcessUses)
{
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale";
    // An em space is white space only in a Unicode locale.
    const std::wstring failure = failureOf([] { ZRNumbers::toInt(L"\u2003" L"42"); });
    // The locale belongs to the whole process, so it is put back before the result is compared and
    // before other tests run.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(failure, L"ZRNumbers::toInt failed!");
}

// isFloat lets "1,2,3" through although toFloat throws on it, so it is no substitute for handling
// the exception. toFloat takes the point as well as the given separator: "3,25" and "3.25" both
// give 3.25.
TEST(ZRNumbers, Floats)
{
    EXPECT_FALSE(ZRNumbers::isFloat(L"x12", L',', false));
    EXPECT_FALSE(ZRNumbers::isFloat(L",5", L',', true));
    EXPECT_TRUE(ZRNumbers::isFloat(L"1,2,3", L',', false));
    EXPECT_EQ(failureOf([] { ZRNumbers::toFloat(L"1,2,3", L','); }), L"ZRNumbers::toFloat failed!");
    EXPECT_DOUBLE_EQ(ZRNumbers::toFloat(L"3,25", L','), 3.25);
    EXPECT_DOUBLE_EQ(ZRNumbers::toFloat(L"3.25", L','), 3.25);
    EXPECT_DOUBLE_EQ(ZRNumbers::toFloat(L"", L','), 0.0) << "nothing is left unconverted";
    for (const wchar_t* bad : {L" ", L"-", L"3,25x"})
        EXPECT_EQ(failureOf([&] { ZRNumbers::toFloat(bad, L','); }), L"ZRNumbers::toFloat failed!") << bad;
}

// An exact half goes down, so 2.5 gives 2 and 2.51 gives 3. Negative values just lose their
// fraction: -2.7 gives -2. At the top of the range the .7 must not push 2147483647 into overflow.
TEST(ZRNumbers, RoundTruncatesUnlessAboveHalf)
{
    const std::pair<double, int> cases[] = {{2.5, 2}, {2.5000001, 3}, {2.51, 3}, {-0.9, 0}, {-2.7, -2}, {0.0, 0},
                                            {2147483647.7, 2147483647}, {-2147483648.9, -2147483647 - 1}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(ZRNumbers::round(x), expected) << x;
}

TEST(LengthUnits, MillimetresAndInches)
{
    EXPECT_DOUBLE_EQ(inchesToMm(1.0), 25.4);
    EXPECT_NEAR(mmToInches(25.4), 1.0, 1e-12);
}

TEST(UTF8Conversion, Basics)
{
    EXPECT_EQ(unicodeToUTF8(L""), "");
    EXPECT_EQ(toUTF8(L"\u00e9"), "\xC3\xA9");
    EXPECT_EQ(utf8ToUnicode(nullptr), L"");
    EXPECT_EQ(fromUTF8("\xC3\xA9t\xC3\xA9"), L"\u00e9t\u00e9");
}

TEST(UTF8Conversion, BothDirectionsEndAtTheFirstNul)
{
    using namespace std::literals;
    // The sv suffix keeps the characters after the NUL in the view, so it is the conversion that
    // stops there and not the literal. The std::string below needs its explicit length of 2 for
    // the same reason.
    EXPECT_EQ(toUTF8(L"a\u00e9\0b"sv), "a\xC3\xA9");
    EXPECT_EQ(fromUTF8("a\xC3\xA9\0b"sv), L"a\u00e9");
    EXPECT_EQ(fromUTF8(std::string("\0b", 2)), L"");
}

TEST(UTF8Conversion, AppendingGivesTheBytesOfToUTF8AfterWhatIsThere)
{
    using namespace std::literals;
    const std::wstring texts[] = {
        L"",
        L"plain ASCII, a longer run of it than one vector holds: 0123456789abcdef",
        L"Z\u00fcrich \u65e5\u672c \U0001F600 \u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF",
        L"a\u00e9\0b\u00e9"s,
        L"\0"s,
        // Not Unicode scalar values: surrogates, beyond U+10FFFF, and a negative wchar_t.
        std::wstring{L'x', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF), static_cast<wchar_t>(0x110000),
                     static_cast<wchar_t>(-1), L'y'},
    };
    // The expected bytes come from toUTF8 itself, so this shows that the two functions agree, not
    // that the bytes are right. Both a filled and an empty target are tried.
    for (const std::wstring& text : texts) {
        std::string out = "before;";
        appendUTF8(out, text);
        EXPECT_EQ(out, "before;" + toUTF8(text));
        std::string empty;
        appendUTF8(empty, text);
        EXPECT_EQ(empty, toUTF8(text));
    }
}

// A negative length is kept as given, also in the copy, while data stays null. Whether there is a
// block must be read from data, not from a length other than 0.
TEST(ZRByteBuffer, EmptyAndNegativeLengthsHoldNoBlock)
{
    for (int n : {0, -3}) {
        ZRByteBuffer buffer(n);
        EXPECT_EQ(buffer.data, nullptr);
        ZRByteBuffer copy(buffer);
        EXPECT_EQ(copy.length, n);
        EXPECT_EQ(copy.data, nullptr);
    }
}

// After the copy, writing 9 into b must leave a at 1; a shared block would change both. Allocating
// 0 bytes drops the block that c held.
TEST(ZRByteBuffer, CopiesAreDeep)
{
    ZRByteBuffer a(3);
    a.data[0] = 1; a.data[1] = 2; a.data[2] = 3;
    ZRByteBuffer b(a);
    b.data[0] = 9;
    EXPECT_EQ(a.data[0], 1);
    ZRByteBuffer c;
    c.assign(a);
    ASSERT_EQ(c.length, 3);
    EXPECT_EQ(c.data[2], 3);
    c.allocate(0);
    EXPECT_EQ(c.data, nullptr);
}
