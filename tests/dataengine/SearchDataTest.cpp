/*
 * Checks the XML form of a search, its reading rules and its category masks. One sample search and
 * its expected text serve both the current writer and the older TinyXML one, so the two must
 * produce the same characters. Each test that reads or writes XML first creates a TestDatabase, in
 * some cases with a version text, since what fromXML takes from the same elements depends on it.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "common/UTF8Conversion.h"
#include "dataengine/SearchData.h"
#include "dataengine/ValueParsing.h"

#include <tinyxml.h>

#include <memory>

using namespace dataengine;
using zrcommon::ZRBitMask;
using zrplatform::XMLNode;

namespace {

// toXML only adds children to the element it is given, so the caller supplies the root. The text
// is created without formatting, to be comparable with kFilledXml character by character.
std::wstring written(const SearchData& data)
{
    XMLNode element = XMLNode::createXMLTopNode(L"search_data");
    data.toXML(element);
    return element.createXMLString(false);
}

SearchData filled()
{
    // The flags are whole word first, then match case: true, false comes out as whole_word_only 1
    // and match_case 0. The text has characters that XML must escape and letters outside ASCII.
    SearchData data(16, L"Gr\u00FC\u00DFe & <tags>", true, false);
    data.cats_mask = ZRBitMask(std::wstring(L"1010"));
    return data;
}

const wchar_t* const kFilledXml =
    L"<search_data><data_type>16</data_type><match_case>0</match_case>"
    L"<value>Gr\u00FC\u00DFe &amp; &lt;tags&gt;</value><whole_word_only>1</whole_word_only>"
    L"<cats_mask>1010</cats_mask></search_data>";

TEST(SearchData, WritesTheStoredChildrenAndReadsThemBack)
{
    test::TestDatabase database;
    EXPECT_EQ(written(filled()), kFilledXml);

    SearchData read;
    ASSERT_TRUE(read.fromXML(XMLNode::parseString(kFilledXml)));
    EXPECT_TRUE(read == filled());

    SearchData defaults;
    // Filled with other values first, so that a child fromXML failed to take over would leave its
    // old value and break the comparison.
    SearchData readDefaults(4, L"x", true, true);
    readDefaults.cats_mask = ZRBitMask(std::wstring(L"1"));
    ASSERT_TRUE(readDefaults.fromXML(XMLNode::parseString(written(defaults))));
    EXPECT_TRUE(readDefaults == defaults);
}

// A text longer than the search box takes comes back as much of it as the box takes; the rest is read as stored.
TEST(SearchData, AStoredTextLongerThanTheSearchBoxTakesIsReadCutToIt)
{
    test::TestDatabase database;
    // Exactly the limit, one character more, and 1048576 characters.
    for (const size_t length : {SearchData::MAX_VALUE_LENGTH, SearchData::MAX_VALUE_LENGTH + 1, size_t{1} << 20}) {
        SearchData stored = filled();
        // The z marks the end: at the limit it must survive, and with one character more it is the
        // only one cut off. A cut that is off by one therefore shows.
        stored.value = std::wstring(length - 1, L'a') + L"z";
        SearchData read;
        ASSERT_TRUE(read.fromXML(XMLNode::parseString(written(stored))));
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not a text of a
        // million characters.
        EXPECT_TRUE(read.value == stored.value.substr(0, SearchData::MAX_VALUE_LENGTH))
            << length << " stored, " << read.value.size() << " read";
        // These children come after the value, so they show that cutting the text does not disturb
        // the rest.
        EXPECT_TRUE(read.whole_word_only);
        EXPECT_EQ(read.cats_mask, stored.cats_mask);
    }
}

TEST(SearchData, FilesBeforeVersionTwoKeepNoCategories)
{
    test::TestDatabase database("0105");
    SearchData read;
    // The mask set here must be cleared, not just left alone, and the 1010 in the XML must be
    // ignored, while the other children are still read.
    read.cats_mask = ZRBitMask(std::wstring(L"11"));
    ASSERT_TRUE(read.fromXML(XMLNode::parseString(L"<s><data_type>1</data_type><match_case>1</match_case>"
                                                  L"<value>v</value><whole_word_only>0</whole_word_only>"
                                                  L"<cats_mask>1010</cats_mask></s>")));
    EXPECT_TRUE(read.cats_mask.none());
    EXPECT_TRUE(read.match_case);
}

TEST(SearchData, RefusesMissingOrMalformedChildren)
{
    test::TestDatabase database;
    // In order: no data_type, one that is no number, a lone minus sign, no value, no
    // whole_word_only, no cats_mask, and a mask with a digit other than 0 or 1. An empty value or
    // cats_mask element is allowed; only its absence is refused.
    const wchar_t* const cases[] = {
        L"<s><match_case>0</match_case><value/><whole_word_only>0</whole_word_only><cats_mask/></s>",
        L"<s><data_type>x</data_type><match_case>0</match_case><value/><whole_word_only>0</whole_word_only><cats_mask/></s>",
        L"<s><data_type>-</data_type><match_case>0</match_case><value/><whole_word_only>0</whole_word_only><cats_mask/></s>",
        L"<s><data_type>1</data_type><match_case>0</match_case><whole_word_only>0</whole_word_only><cats_mask/></s>",
        L"<s><data_type>1</data_type><match_case>0</match_case><value/><cats_mask/></s>",
        L"<s><data_type>1</data_type><match_case>0</match_case><value/><whole_word_only>0</whole_word_only></s>",
        L"<s><data_type>1</data_type><match_case>0</match_case><value/><whole_word_only>0</whole_word_only>"
        L"<cats_mask>12</cats_mask></s>",
    };
    for (const wchar_t* xml : cases) {
        SearchData read;
        EXPECT_FALSE(read.fromXML(XMLNode::parseString(xml))) << zrcommon::toUTF8(xml);
    }
}

TEST(SearchData, OlderFormatElement)
{
    test::TestDatabase database("0300");
    // This toXML returns an element that the caller owns, hence the unique_ptr.
    std::unique_ptr<TiXmlElement> element(filled().toXML());
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, which kFilledXml does not have
    // either.
    printer.SetStreamPrinting();
    element->Accept(&printer);
    EXPECT_EQ(zrcommon::fromUTF8(printer.CStr()), kFilledXml);

    SearchData read;
    ASSERT_TRUE(read.fromXML(XMLNode::fromTinyXml(element.get()), RecordFormat::olderFile));
    EXPECT_TRUE(read == filled());

    // Integers of the older form carry no sign; the database's may.
    const std::wstring withSign = L"<search_data><data_type>+1</data_type><match_case>0</match_case><value/>"
                                 L"<whole_word_only>0</whole_word_only><cats_mask/></search_data>";
    EXPECT_FALSE(read.fromXML(*parseOlderRecord(withSign), RecordFormat::olderFile));
    EXPECT_TRUE(read.fromXML(XMLNode::parseString(withSign)));
}

TEST(SearchData, CategoryOperations)
{
    SearchData data;
    // A match needs a bit set in both masks, so an empty mask matches nothing, whether or not
    // categories are selected.
    EXPECT_FALSE(data.matchesCategories(ZRBitMask()));
    // Masks line up at their right end: 101 shares its third bit with 100 but has no bit in common
    // with 10.
    data.addCategories(ZRBitMask(std::wstring(L"101")));
    EXPECT_TRUE(data.matchesCategories(ZRBitMask(std::wstring(L"100"))));
    EXPECT_FALSE(data.matchesCategories(ZRBitMask(std::wstring(L"10"))));
    EXPECT_FALSE(data.matchesCategories(ZRBitMask()));

    // Bits that were not set are ignored: 101 without 11001 leaves 100. Once the last bit is gone
    // the mask text is empty, not a row of zeros.
    data.removeCategories(ZRBitMask(std::wstring(L"11001")));
    EXPECT_EQ(data.cats_mask.getMask(), L"100");
    data.removeCategories(ZRBitMask(std::wstring(L"100")));
    EXPECT_EQ(data.cats_mask.getMask(), L"");
}

} // namespace
