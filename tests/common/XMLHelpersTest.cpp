/*
 * Checks the helpers that read and write numbers, flags and text in XML nodes. Readers report by
 * their return value whether something usable was there and write to the caller's variable only
 * then, while a lone sign ends in an exception instead. Writers are checked against the exact
 * serialized text, which is then parsed again to close the circle.
 */
#include "common/XMLHelpers.h"

#include "common/ZRException.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace zrcommon;

TEST(XMLHelpers, IntegerReadersAcceptOnlyWholeSignedNumbers)
{
    // Text is refused on a leading space, a trailing letter, a decimal point or when empty. A
    // number too large for an int is not refused but clamped: 99999999999 reads as INT_MAX.
    struct Case { std::wstring text; bool ok; int value; };
    const Case cases[] = {
        {L"-12", true, -12}, {L"+7", true, 7}, {L"0", true, 0}, {L"2147483647", true, INT_MAX},
        {L"12a", false, 0}, {L" 12", false, 0}, {L"", false, 0}, {L"1.5", false, 0}, {L"99999999999", true, INT_MAX},
    };
    for (const auto& c : cases) {
        XMLNode element = XMLNode::createXMLTopNode(L"e");
        xmlAddAttribute(element, L"n", c.text);
        xmlAddText(element, c.text);

        // 99 is no expected value in the table, so finding it afterwards shows that a refused text
        // left the variable alone.
        int fromAttribute = 99;
        int fromText = 99;
        EXPECT_EQ(xmlGetIntAttribute(element, L"n", fromAttribute), c.ok) << c.text;
        EXPECT_EQ(xmlGetIntText(element, fromText), c.ok) << c.text;
        EXPECT_EQ(fromAttribute, c.ok ? c.value : 99) << c.text;
        EXPECT_EQ(fromText, c.ok ? c.value : 99) << c.text;
    }
}

// A sign without digits is neither a false return nor a number, so a caller of the integer readers
// has to be ready for ZRException as well.
TEST(XMLHelpers, ASignAlonePassesTheTestAndThenFailsTheConversion)
{
    for (const wchar_t* sign : {L"-", L"+"}) {
        XMLNode element = XMLNode::createXMLTopNode(L"e");
        xmlAddAttribute(element, L"n", sign);
        xmlAddText(element, sign);
        int number = 0;
        // The two lambdas have different types; wrapping them in std::function lets one list hold
        // both.
        for (const auto& read : {std::function<bool()>([&] { return xmlGetIntAttribute(element, L"n", number); }),
                                 std::function<bool()>([&] { return xmlGetIntText(element, number); })}) {
            try {
                read();
                ADD_FAILURE() << "no exception";
            } catch (const ZRException& e) {
                EXPECT_EQ(e.message, L"ZRNumbers::toInt failed!");
            }
        }
    }
}

TEST(XMLHelpers, MissingAttributeOrTextReadsAsFalse)
{
    const XMLNode element = XMLNode::createXMLTopNode(L"e");
    // The variables start with values other than empty, zero and false, so an accidental reset
    // would show.
    std::wstring text = L"kept";
    int number = 5;
    bool flag = true;
    EXPECT_FALSE(xmlGetAttribute(element, L"n", text));
    EXPECT_FALSE(xmlGetIntAttribute(element, L"n", number));
    EXPECT_FALSE(xmlGetBoolAttribute(element, L"n", flag));
    EXPECT_FALSE(xmlGetIntText(element, number));
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(flag);
}

TEST(XMLHelpers, BoolAttributeIsAnyNonZeroNumber)
{
    XMLNode element = XMLNode::createXMLTopNode(L"e");
    xmlAddIntAttribute(element, L"two", 2);
    xmlAddIntAttribute(element, L"zero", 0);
    xmlAddAttribute(element, L"word", L"yes");
    bool flag = false;
    EXPECT_TRUE(xmlGetBoolAttribute(element, L"two", flag));
    EXPECT_TRUE(flag);
    // The return value says that a number could be read, the flag says what it was: zero gives
    // true with a false flag.
    EXPECT_TRUE(xmlGetBoolAttribute(element, L"zero", flag));
    EXPECT_FALSE(flag);
    // Flags are read as integers, so a word such as yes is not understood.
    EXPECT_FALSE(xmlGetBoolAttribute(element, L"word", flag));
}

TEST(XMLHelpers, WritersProduceTheStoredText)
{
    XMLNode root = XMLNode::createXMLTopNode(L"properties");
    xmlAddAttribute(root, L"name", L"A & B");
    xmlAddIntAttribute(root, L"order", -5);
    XMLNode maxId = root.addChild(L"max_id");
    // 4294967295 does not fit a signed int and would come out as -1 if it were written as one.
    xmlAddUIntText(maxId, 4294967295u);
    XMLNode period = root.addChild(L"alarm_postpone_period");
    xmlAddIntText(period, INT_MIN);
    XMLNode decimalPoint = root.addChild(L"decimal_point");
    // The raw text is passed as a buffer of one character and its terminator.
    const wchar_t separator[] = {L',', L'\0'};
    xmlAddRawText(decimalPoint, separator);

    EXPECT_EQ(xmlToString(root),
              L"<properties name=\"A &amp; B\" order=\"-5\">\n"
              L"\t<max_id>4294967295</max_id>\n"
              L"\t<alarm_postpone_period>-2147483648</alarm_postpone_period>\n"
              L"\t<decimal_point>,</decimal_point>\n"
              L"</properties>\n");

    // Parsing has to turn the escaped ampersand back into a plain one.
    const XMLNode read = XMLNode::parseString(xmlToString(root));
    std::wstring name;
    int order = 0;
    EXPECT_TRUE(xmlGetAttribute(read, L"name", name));
    EXPECT_EQ(name, L"A & B");
    EXPECT_TRUE(xmlGetIntAttribute(read, L"order", order));
    EXPECT_EQ(order, -5);
}
