/*
 * Builds XML trees through node handles, writes them as text and parses them back, with the exact
 * output and the values read as the measure. A handle refers to a node inside a shared tree, so
 * writing through a child shows up in its root. Whatever cannot be found or parsed is answered
 * with the empty node, which can be queried and written to without effect. Further tests cover
 * large texts, which are read in pieces, and nesting beyond the permitted depth.
 */
#include "platform/XMLNode.h"

#include "platform/Text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

using zrplatform::XMLNode;

namespace {

// Builds the tree through the handles that addChild returns: what is added to field after it was
// attached still appears under entity.
XMLNode sampleEntity()
{
    XMLNode entity = XMLNode::createXMLTopNode(L"entity");
    entity.addAttribute(L"name", L"Contacts");
    entity.addAttribute(L"id", L"7");
    XMLNode field = entity.addChild(L"field");
    field.addAttribute(L"name", L"Phone");
    field.addChild(L"value_collection").addAttribute(L"max_id", L"0");
    field.addChild(L"field_value").addText(L"+49 30 1234");
    entity.addChild(L"userfields");
    return entity;
}

} // namespace

TEST(XMLNode, FormattedWriterIndentsWithTabsAndWritesNoDeclaration)
{
    // An element holding only text stays on one line, one without content closes itself, and the
    // formatted output ends with a line break. Attributes keep the order in which they were added.
    EXPECT_EQ(sampleEntity().createXMLString(),
              L"<entity name=\"Contacts\" id=\"7\">\n"
              L"\t<field name=\"Phone\">\n"
              L"\t\t<value_collection max_id=\"0\"/>\n"
              L"\t\t<field_value>+49 30 1234</field_value>\n"
              L"\t</field>\n"
              L"\t<userfields/>\n"
              L"</entity>\n");
    // Without formatting no line break is written at all, not even at the end.
    EXPECT_EQ(sampleEntity().createXMLString(false),
              L"<entity name=\"Contacts\" id=\"7\"><field name=\"Phone\"><value_collection max_id=\"0\"/>"
              L"<field_value>+49 30 1234</field_value></field><userfields/></entity>");
}

TEST(XMLNode, EscapesMarkupAndAttributeWhiteSpace)
{
    XMLNode node = XMLNode::createXMLTopNode(L"v");
    // XML parsers turn raw line breaks and tabs in an attribute value into blanks, so these must
    // be written as character references there. In element text they keep their meaning and are
    // written raw, while the markup characters are escaped in both places.
    node.addAttribute(L"a", L"<&>\"'\r\n\t");
    node.addText(L"<&>\"'\r\n\t");
    EXPECT_EQ(node.createXMLString(),
              L"<v a=\"&lt;&amp;&gt;&quot;&apos;&#13;&#10;&#9;\">&lt;&amp;&gt;&quot;&apos;\r\n\t</v>\n");
}

TEST(XMLNode, RoundTripKeepsTextsAndAttributesExactly)
{
    // Values that a careless writer or parser would alter: outer blanks, a lone carriage return,
    // text that is nothing but white space, and an "&amp;" that must itself be escaped to come
    // back literally.
    const std::wstring values[] = {
        L"  leading and trailing blanks  ",
        L"line one\r\nline two\nline three\r",
        L"\ttabbed\t",
        L"a < b && c > d \"quoted\" 'single'",
        L"\u00e9t\u00e9 \u20ac \U0001F600 \u4e2d",
        L"&amp; stays literal",
        L" ",
        L"\t",
        L"\r\n \n",
    };
    for (const auto& value : values) {
        XMLNode root = XMLNode::createXMLTopNode(L"properties");
        root.addAttribute(L"attr", value);
        root.addChild(L"date_mask").addText(value);
        // A neighbour with a fixed text shows that the value before it ended where it should.
        root.addChild(L"time_mask").addText(L"H:i");

        const XMLNode read = XMLNode::parseString(root.createXMLString());
        ASSERT_FALSE(read.isEmpty());
        EXPECT_EQ(read.getAttribute(L"attr").value_or(L"<missing>"), value);
        EXPECT_EQ(read.getChildNode(L"date_mask").getText(), value);
        EXPECT_EQ(read.getChildNode(L"time_mask").getText(), L"H:i");
        // The indentation written between the two elements must not count as a child.
        EXPECT_EQ(read.nChildNode(), 2);
    }
}

TEST(XMLNode, WhiteSpaceAloneIsStoredAsPlainTextAndReadBack)
{
    XMLNode node = XMLNode::createXMLTopNode(L"csv_separator");
    node.addText(L"\t");
    EXPECT_EQ(node.createXMLString(), L"<csv_separator>\t</csv_separator>\n");

    // White space is kept when it is the whole content of an element, as in sep and t, and dropped
    // when it merely separates elements, so p has no text of its own. The ">" inside the quoted
    // value must not end the tag.
    const XMLNode read = XMLNode::parseString(L"<p a=\"x>y\"><sep> </sep><e/>\n\t<t>\t</t>\n</p>");
    ASSERT_EQ(read.nChildNode(L"sep"), 1);
    EXPECT_EQ(read.getChildNode(L"sep", 0).getText(0), L" ");
    EXPECT_EQ(read.getChildNode(L"t", 0).getText(0), L"\t");
    EXPECT_EQ(read.nText(), 0);
}

TEST(XMLNode, ParserAnswersTheFirstTopElementOrTheEmptyNode)
{
    struct Case { std::wstring xml; std::wstring rootName; };
    // An empty rootName stands for a document that is refused. Text without an element, a wrong or
    // missing end tag and a repeated attribute all refuse the whole document, while a second top
    // element is merely ignored.
    const Case cases[] = {
        {L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zrdb_maxid name=\"Entity\"/>", L"zrdb_maxid"},
        {L"<!-- note --><a/>", L"a"},
        {L"<a><b/></a><c/>", L"a"},
        {L"", L""},
        {L"not xml at all", L""},
        {L"<a><b></a>", L""},
        {L"<", L""},
        {L"<a> ", L""},
        {L"<a x=\"1\" x=\"2\"/>", L""},
    };
    for (const auto& c : cases) {
        const XMLNode node = XMLNode::parseString(c.xml);
        EXPECT_EQ(node.isEmpty(), c.rootName.empty()) << c.xml;
        // The empty node has an empty name, so one comparison serves both kinds of case.
        EXPECT_EQ(node.getName(), c.rootName) << c.xml;
    }
}

TEST(XMLNode, ReadsChildrenByNameAndIndexInDocumentOrder)
{
    // The comment inside the last value splits its text into two pieces, "three" and " and more",
    // which are counted and read separately.
    const XMLNode root = XMLNode::parseString(
        L"<value_collection max_id=\"3\"><value id=\"1\">one</value><other id=\"2\"/>"
        L"<value id=\"3\">three<!-- c --> and more</value></value_collection>");
    ASSERT_EQ(root.nChildNode(), 3);
    EXPECT_EQ(root.nChildNode(L"value"), 2);
    EXPECT_EQ(root.getChildNode(1).getName(), L"other");
    // With a name given, the index counts only the children of that name: this is the third child
    // but the second value.
    EXPECT_EQ(root.getChildNode(L"value", 1).getAttribute(L"id"), L"3");
    EXPECT_EQ(root.getChildNode(L"value", 1).getText(), L"three");
    EXPECT_EQ(root.getChildNode(L"value", 1).getText(1), L" and more");
    EXPECT_EQ(root.getChildNode(L"value", 1).nText(), 2);
    EXPECT_EQ(root.getChildNode(L"other").getText(), L"");
    EXPECT_EQ(root.getChildNode(L"other").nText(), 0);
    // The three children have the indices 0 to 2. An index past the end or an unknown name gives
    // the empty node.
    EXPECT_TRUE(root.getChildNode(3).isEmpty());
    EXPECT_TRUE(root.getChildNode(L"value", 2).isEmpty());
    EXPECT_TRUE(root.getChildNode(L"missing").isEmpty());
    EXPECT_FALSE(root.getAttribute(L"missing").has_value());
    EXPECT_EQ(root.nAttribute(), 1);

    // Joins name and id into one string per node, so that selection and order are checked in a
    // single comparison.
    const auto names = [](const std::vector<XMLNode>& nodes) {
        std::vector<std::wstring> seen;
        for (const XMLNode& node : nodes)
            seen.push_back(node.getName() + L"=" + node.getAttribute(L"id").value_or(L""));
        return seen;
    };
    EXPECT_EQ(names(root.getChildNodes()), (std::vector<std::wstring>{L"value=1", L"other=2", L"value=3"}));
    EXPECT_EQ(names(root.getChildNodes(L"value")), (std::vector<std::wstring>{L"value=1", L"value=3"}));
    EXPECT_TRUE(XMLNode().getChildNodes().empty());
}

TEST(XMLNode, Utf8ParserReadsWhatTheWideParserReads)
{
    // Bad sequences are replaced as in the wide text; a NUL ends the document; blank texts are kept.
    const struct {
        // The case with a NUL gives its length of 15 explicitly: ten bytes for the first element,
        // the NUL, and four for the second. Without it the string would end at the NUL and never
        // hold what follows.
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"<v>caf\xC3\xA9 \xE2\x82\xAC</v>", L"caf\u00e9 \u20ac"},
        {"<v>a\xFF\xC3(b</v>", L"a\uFFFD\uFFFD(b"},
        {std::string("<v>cut</v>\0<w/>", 15), L"cut"},
        {"<v>\t</v>", L"\t"},
    };
    for (const auto& c : cases) {
        const XMLNode read = XMLNode::parseUtf8(c.bytes);
        EXPECT_EQ(read.getName(), L"v") << c.bytes;
        EXPECT_EQ(read.getText(), c.text) << c.bytes;
    }
    EXPECT_TRUE(XMLNode::parseUtf8("<v>").isEmpty());
}

TEST(XMLNode, LargeTextReadsAsWritten)
{
    // References, characters beyond ASCII and line breaks throughout a text read in pieces.
    std::wstring text;
    // One repetition is 15 characters, so the text ends at 400005. It is used as attribute and as
    // element text, since the two escape line breaks differently.
    while (text.size() < 400000)
        text += L"a & b <c> \u00e9\u4e2d\U0001F600\r\n";
    XMLNode written = XMLNode::createXMLTopNode(L"v");
    written.addAttribute(L"label", text);
    written.addText(text);
    const XMLNode read = XMLNode::parseUtf8(zrplatform::encodeUtf8(written.createXMLString()));
    EXPECT_EQ(read.getAttribute(L"label"), text);
    EXPECT_EQ(read.getText(), text);
    // A reference to character 0 names no character allowed in XML and reads as U+FFFD. It stands
    // behind 300000 letters so that the long text before it must survive as well.
    EXPECT_EQ(XMLNode::parseUtf8("<v>" + std::string(300000, 'y') + "&#0;</v>").getText(),
              std::wstring(300000, L'y') + L"\uFFFD");
}

namespace {

// Levels of one element each, opened by `open` and closed by "</a>".
std::string nested(const std::string& open, size_t levels)
{
    std::string xml;
    // The 4 is the length of "</a>", so the whole text fits without growing.
    xml.reserve(levels * (open.size() + 4));
    for (size_t i = 0; i < levels; ++i)
        xml += open;
    for (size_t i = 0; i < levels; ++i)
        xml += "</a>";
    return xml;
}

// Counts the chain of first children named "a", the node itself included. The empty node has depth
// 0, and the loop needs no recursion however deep the tree is.
size_t depthOf(XMLNode node)
{
    size_t depth = 0;
    for (; !node.isEmpty(); node = node.getChildNode(L"a"))
        ++depth;
    return depth;
}

} // namespace

TEST(XMLNode, ADocumentNestedDeeperThanTheParserAllowsReadsAsNotWellFormed)
{
    // Each level may hide an end tag where the parser reads none: read wrongly, a hundred thousand levels
    // would reach the parser and overflow the stack.
    const std::string levels[] = {
        "<a>",
        "<a x=\"</a>\">",
        "<a><!--</a>-->",
        "<a><![CDATA[</a>]]>",
        "<a>&#x</a>x1;",
        "<a>&#</a>#1;",
        "<a x=\"&#x\" </a> x1;\">",
        "<a><?xml version=\"</a>\"?>",
        "<a x=\xEF\xBB\xBF'</a>'>",
    };
    for (const std::string& level : levels) {
        // The limit is inclusive: exactly kMaxXmlNesting levels are read in full, and one more
        // refuses the document instead of cutting it short.
        EXPECT_EQ(depthOf(XMLNode::parseUtf8(nested(level, zrplatform::kMaxXmlNesting))), zrplatform::kMaxXmlNesting)
            << level;
        EXPECT_TRUE(XMLNode::parseUtf8(nested(level, zrplatform::kMaxXmlNesting + 1)).isEmpty()) << level;
        EXPECT_TRUE(XMLNode::parseUtf8(nested(level, 100000)).isEmpty()) << level;
        TiXmlDocument document;
        // The direct route into a TinyXML document must refuse the same input, and it reports this
        // by returning false.
        EXPECT_FALSE(zrplatform::parseTinyXml(document, nested(level, 100000))) << level;
    }
}

TEST(XMLNode, ATakenAttributeIsLeftEmpty)
{
    XMLNode node = XMLNode::parseString(L"<f name=\"Notes\" type=\"1\"/>");
    // Taking moves the value out but leaves the attribute in place with an empty value. A missing
    // attribute answers nullopt, which differs from that empty value.
    EXPECT_EQ(node.takeAttribute(L"name"), L"Notes");
    EXPECT_EQ(node.getAttribute(L"name"), L"");
    EXPECT_EQ(node.getAttribute(L"type"), L"1");
    EXPECT_EQ(node.takeAttribute(L"missing"), std::nullopt);
    EXPECT_EQ(XMLNode().takeAttribute(L"name"), std::nullopt);
}

TEST(XMLNode, ChildHandlesWriteIntoTheirTree)
{
    XMLNode root = XMLNode::createXMLTopNode(L"category");
    XMLNode statistics = root.addChild(L"form_statistics");
    // Looking the child up again gives another handle to the same node, so the addition made
    // through copy is visible from root.
    XMLNode copy = root.getChildNode(L"form_statistics");
    EXPECT_TRUE(copy.isSameNode(statistics));
    copy.addChild(L"one_form_stat").addAttribute(L"count", L"4");
    EXPECT_EQ(root.getChildNode(L"form_statistics").getChildNode(0).getAttribute(L"count"), L"4");
}

TEST(XMLNode, AddingAnAttributeTwiceKeepsTheDocumentReadable)
{
    XMLNode node = XMLNode::createXMLTopNode(L"f");
    node.addAttribute(L"a", L"1");
    node.addAttribute(L"b", L"2");
    node.addAttribute(L"a", L"3");
    // The second value replaces the first in its old position. Writing both would give a repeated
    // attribute, and the parser refuses such a document.
    EXPECT_EQ(node.createXMLString(), L"<f a=\"3\" b=\"2\"/>\n");
    EXPECT_FALSE(XMLNode::parseString(node.createXMLString()).isEmpty());
}

TEST(XMLNode, TheEmptyNodeIgnoresWritesAndReadsNothing)
{
    XMLNode empty;
    // Adding to the empty node returns the empty node again, so a chain of calls on a failed
    // lookup has no effect.
    EXPECT_TRUE(empty.addChild(L"x").isEmpty());
    empty.addAttribute(L"a", L"1");
    empty.addText(L"t");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getName(), L"");
    EXPECT_EQ(empty.nChildNode(), 0);
    EXPECT_EQ(empty.getText(), L"");
    EXPECT_EQ(empty.createXMLString(), L"");
}
