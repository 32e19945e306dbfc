/*
 * Checks how a font is stored as an XML element, read back, compared and described in words.
 * Writing and reading share one sample font and one literal element text, which fixes the
 * attribute names, their order and their values in both directions. Reading has a strict form for
 * database records and a lenient one for older files, and they differ in how they treat integers
 * with other text around them. Further tests cover the limits of the 32-unit face name and the
 * conversion of heights to points.
 */
#include <gtest/gtest.h>

#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "dataengine/FontSetting.h"
#include "dataengine/ValueParsing.h"

#include <algorithm>

using namespace dataengine;
using zrplatform::XMLNode;

namespace {

// Must agree with kLabelsFontXml: setBold(true) has to yield the weight 700, and the numbers left
// unset here have to be 0 from construction.
FontSetting labelsFont()
{
    FontSetting font;
    font.setFaceName(L"Arial");
    font.setHeight(-11);
    font.setBold(true);
    font.lfItalic = 255;
    font.lfCharSet = 238;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 34;
    return font;
}

const wchar_t* const kLabelsFontXml =
    L"<labels_font face_name=\"Arial\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" "
    L"weight=\"700\" italic=\"255\" underline=\"0\" strikeout=\"0\" charset=\"238\" out_precision=\"0\" "
    L"clip_precision=\"0\" quality=\"5\" pitch_and_family=\"34\"/>";

TEST(FontSetting, WritesItsStoredElementAndReadsItBack)
{
    XMLNode element = XMLNode::createXMLTopNode(L"labels_font");
    labelsFont().toUnicodeXML(element);
    EXPECT_EQ(element.createXMLString(false), kLabelsFontXml);

    FontSetting read;
    ASSERT_TRUE(read.fromUnicodeXML(XMLNode::parseString(kLabelsFontXml)));
    EXPECT_EQ(read, labelsFont());
    // The stored byte is kept as 255 and not reduced to a flag of 0 or 1.
    EXPECT_EQ(read.lfItalic, 255);
}

TEST(FontSetting, OlderFormatElementReadsTheSame)
{
    const std::optional<XMLNode> root = parseOlderRecord(kLabelsFontXml);
    ASSERT_TRUE(root);
    FontSetting read;
    ASSERT_TRUE(read.fromUnicodeXML(*root));
    EXPECT_EQ(read, labelsFont());
}

TEST(FontSetting, OlderFormatIntegersAreTheDecimalNumberAtTheStartOfTheText)
{
    // Leading blanks and one sign are taken, then digits up to the first other character: "12.9"
    // gives 12 and "-12 -3" gives -12. In "- 12" no digit follows the sign directly, so the
    // reading fails and the height is 0.
    const struct {
        const wchar_t* height;
        bool read;
        int value;
    } cases[] = {
        {L"-12px", true, -12}, {L" +12", true, 12}, {L"12.9", true, 12}, {L"-12 -3", true, -12},
        {L"px", false, 0}, {L"- 12", false, 0}, {L"", false, 0},
    };
    for (const auto& c : cases) {
        std::wstring xml = kLabelsFontXml;
        // The quotes belong to the search text and to the 5 characters replaced, so the whole
        // attribute value is exchanged and not a part of some other number.
        xml.replace(xml.find(L"\"-11\""), 5, L"\"" + std::wstring(c.height) + L"\"");
        const std::optional<XMLNode> root = parseOlderRecord(xml);
        ASSERT_TRUE(root);
        FontSetting read;
        EXPECT_EQ(read.fromUnicodeXML(*root, RecordFormat::olderFile), c.read) << c.height;
        EXPECT_EQ(read.lfHeight, c.value) << c.height;
        // The default format refuses even " +12", which the older format accepts. This reading
        // comes last because it overwrites the object whose height was just checked.
        EXPECT_FALSE(read.fromUnicodeXML(*root)) << "a database's record holds integers only: " << c.height;
    }
}

TEST(FontSetting, ReadingStopsAtTheFirstMissingOrMalformedAttribute)
{
    struct Case {
        const wchar_t* xml;
        int weight;
        int clipPrecision;
    };
    // The first element lacks face_name, so its valid weight of 700 is not reached. The second
    // lacks quality, so values up to clip_precision are taken and the later pitch_and_family is
    // not. The third stops at the weight "7x".
    const Case cases[] = {
        {L"<f height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"700\"/>", 0, 0},
        {L"<f face_name=\"Arial\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"700\" "
         L"italic=\"1\" underline=\"1\" strikeout=\"1\" charset=\"1\" out_precision=\"1\" clip_precision=\"3\" "
         L"pitch_and_family=\"34\"/>",
         700, 3},
        {L"<f face_name=\"Arial\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"7x\" "
         L"italic=\"1\"/>",
         0, 0},
    };
    for (const Case& c : cases) {
        FontSetting font;
        // Reading ends before pitch_and_family in all three cases, so the 0 expected below can
        // only come from clearing the old values first.
        font.lfPitchAndFamily = 99;
        EXPECT_FALSE(font.fromUnicodeXML(XMLNode::parseString(c.xml))) << c.xml;
        EXPECT_EQ(font.lfWeight, c.weight) << c.xml;
        EXPECT_EQ(font.lfClipPrecision, c.clipPrecision) << c.xml;
        EXPECT_EQ(font.lfQuality, 0) << c.xml;
        EXPECT_EQ(font.lfPitchAndFamily, 0) << c.xml;
    }
}

TEST(FontSetting, EightBitFieldsTakeTheLowByte)
{
    FontSetting font;
    // Values outside a byte are not refused: 257 is 0x101 and leaves 1, and -1 leaves 0xFF, which
    // is 255.
    ASSERT_TRUE(font.fromUnicodeXML(XMLNode::parseString(
        L"<f face_name=\"A\" height=\"1\" width=\"2\" escapement=\"3\" orientation=\"4\" weight=\"400\" italic=\"257\" "
        L"underline=\"-1\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
        L"pitch_and_family=\"0\"/>")));
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 255);
}

TEST(FontSetting, ALongFaceNameIsCutTo31Utf16Units)
{
    FontSetting font;
    // The field has 32 units and one is kept for the closing NUL, so 31 of the 40 remain.
    font.setFaceName(std::wstring(40, L'x'));
    EXPECT_EQ(font.getFaceName(), std::wstring(31, L'x'));

    // A character outside the BMP takes two units and is not split.
    font.setFaceName(std::wstring(30, L'x') + L"\U0001F600");
    // 30 units and a pair of 2 would make 32, one more than fits, so the pair is dropped as a
    // whole.
    EXPECT_EQ(font.getFaceName(), std::wstring(30, L'x'));
}

TEST(FontSetting, AFaceNameFillingTheWholeFieldEndsAtTheField)
{
    // A font filled from outside may use all 32 units without a NUL; what follows in memory is not read.
    struct {
        // The face name is the last member of LOGFONTW, so the y declared next lies right behind
        // it and would appear in the text if reading ran past the field.
        LOGFONTW font;
        char16_t after[2] = {u'y', u'\0'};
    } filled;
    std::fill(std::begin(filled.font.lfFaceName), std::end(filled.font.lfFaceName), u'x');
    filled.font.lfHeight = -12;
    EXPECT_EQ(describeFont(filled.font, 96), std::wstring(32, L'x') + L", 9 pt");

    FontSetting copy;
    // Copying keeps all 32 units, whereas setFaceName() stops at 31.
    copyLogFont(copy, filled.font);
    EXPECT_EQ(copy.getFaceName(), std::wstring(32, L'x'));
    FontSetting shorter = copy;
    // The names now differ in the last unit alone, so comparing just the first 31 would miss it.
    shorter.lfFaceName[31] = u'\0';
    EXPECT_NE(copy, shorter);
}

TEST(FontSetting, EqualityComparesTheFaceNameWithCaseAndEveryNumber)
{
    FontSetting a = labelsFont();
    FontSetting b = labelsFont();
    EXPECT_EQ(a, b);
    b.setFaceName(L"arial");
    EXPECT_NE(a, b);
    b = labelsFont();
    b.lfPitchAndFamily = 0;
    EXPECT_NE(a, b);
}

TEST(FontSetting, Descriptions)
{
    struct Case {
        int height;
        int weight;
        int italic;
        int pixelsPerInch;
        const wchar_t* text;
    };
    // Points are the height without its sign times 72 / pixelsPerInch: 12 * 72 / 96 = 9, and 11 *
    // 72 / 96 = 8.25 gives 8. With 0 pixels per inch there is nothing to divide by, and the height
    // appears unconverted with its sign. A weight of 700 is called bold, 400 is not.
    const Case cases[] = {
        {-12, 0, 0, 96, L"Arial, 9 pt"},
        {-11, 700, 0, 96, L"Arial, 8 pt, Bold"},
        {-12, 400, 1, 96, L"Arial, 9 pt, Italic"},
        {-15, 700, 1, 72, L"Arial, 15 pt, Bold, Italic"},
        {-12, 0, 0, 0, L"Arial, -12 pt"},
        {-23, 0, 0, 96, L"Arial, 17 pt"}, // 17.25
        {-14, 0, 0, 96, L"Arial, 10 pt"}, // 10.5: a half is not rounded up
        {-15, 0, 0, 96, L"Arial, 11 pt"}, // 11.25
    };
    for (const Case& c : cases) {
        FontSetting font;
        font.setFaceName(L"Arial");
        font.lfHeight = c.height;
        font.lfWeight = c.weight;
        font.lfItalic = static_cast<uint8_t>(c.italic);
        EXPECT_EQ(describeFont(font, c.pixelsPerInch), c.text);
    }
}

} // namespace
