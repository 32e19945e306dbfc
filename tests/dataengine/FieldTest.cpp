/*
 * Checks how a field accepts, stores, shows, matches, sorts and serialises its value. The tests
 * build small fields through the fixture's helpers and give them a value in one of two ways:
 * through setValue, which validates and converts, or directly through the value member, which does
 * neither. The result is then read back as display text, search match, sort order, HTML or XML.
 * Expected stored forms such as date pairs and combo box ids are spelled out, so a change to the
 * storage format shows up here. The XML tests also depend on the file version held by the
 * fixture's database, because it changes how an item element is read.
 */
#include "dataengine/Field.h"

#include "ValueTestDatabase.h"
#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "dataengine/Alarm.h"
#include "dataengine/FileFieldValue.h"
#include "dataengine/ValidationException.h"
#include "dataengine/ValueConversion.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <vector>

using namespace dataengine;
using enginetest::makeSystemTime;

namespace {

class FieldTest : public ::testing::Test {
protected:
    // Order id 3 and the rectangle are fixed; the remaining arguments vary per test. The default
    // name Count is part of the expected refusal messages below.
    static Field field(int type, int rep = REP_EDITBOX, int style = 0, const std::wstring& name = L"Count")
    {
        return Field(3, name, type, rep, style, RECT{10, 20, 110, 40});
    }

    // The collection numbers its entries itself, starting at 2, and the field stores that number
    // as text. Tests therefore write 2 or 3 into the value; an entry added before Red would shift
    // both.
    static Field comboBox(int style = 0)
    {
        Field colour = field(TYPE_TEXT, REP_COMBOBOX, style, L"Colour");
        colour.editValueCollection().addValue(L"Red", TYPE_TEXT);   // id 2
        colour.editValueCollection().addValue(L"Green", TYPE_TEXT); // id 3
        return colour;
    }

    // Takes the field by value, so the caller's field stays as it was. The outcome becomes a text,
    // either the exception's message or the word accepted, so one comparison covers both whether
    // and why a value is refused. An exception of another type passes through and fails the test.
    static std::wstring refusal(Field f, const std::wstring& text)
    {
        try {
            f.setValue(text, false);
        } catch (const ValidationException& e) {
            return e.message;
        }
        return L"accepted";
    }

    // gtest builds a new fixture object for each test, so each one starts with a newly constructed
    // database. Tests that need another file version set it through this member.
    enginetest::ValueTestDatabase database;
};

TEST_F(FieldTest, SetValueValidatesAndStores)
{
    EXPECT_EQ(L"Value 'x' in field 'Count' is not an integer", refusal(field(TYPE_INTEGER), L"x"));
    EXPECT_EQ(L"Field 'Count' must be filled!", refusal(field(TYPE_INTEGER, REP_EDITBOX, STYLE_REQUIRED), L""));
    // Neither field carries STYLE_REQUIRED, so empty text passes.
    EXPECT_EQ(L"accepted", refusal(field(TYPE_ALARM, REP_ALARM), L""));
    EXPECT_EQ(L"accepted", refusal(field(TYPE_IMAGE, REP_IMAGE), L""));
    // The collection knows only ids 2 and 3. The unknown id 9 counts as empty, which the required
    // style then refuses.
    EXPECT_EQ(L"Field 'Colour' must be filled!", refusal(comboBox(STYLE_REQUIRED), L"9")); // no such value

    Field date = field(TYPE_DATE);
    // The stored pair is the high and low 32-bit half of a FILETIME: 31189531 * 2^32 + 377421824 =
    // 133958016000000000, the number of 100 ns steps from 1601 to midnight on 2025-7-1.
    date.setValue(L"2025-7-1", false);
    EXPECT_EQ(L"31189531&377421824", date.value);
    // With true as the second argument an unreadable date does not throw; it is stored with both
    // halves zero.
    date.setValue(L"nonsense", true);
    EXPECT_EQ(L"0&0", date.value);

    Field number = field(TYPE_INTEGER);
    number.setValue(L"12", false);
    // A refused value must not touch the stored one: 12.5 throws and 12 remains.
    EXPECT_THROW(number.setValue(L"12.5", false), ValidationException);
    EXPECT_EQ(L"12", number.value);
}

TEST_F(FieldTest, ComboBoxStoresTheIdOfItsValue)
{
    Field colour = comboBox();
    // setValue expects the id of an entry, not its caption. The value and getValue both stay at 3,
    // and only getDisplayText looks up Green in the collection.
    colour.setValue(L"3", false);
    EXPECT_EQ(L"3", colour.value);
    EXPECT_EQ(L"3", colour.getValue());
    EXPECT_EQ(L"Green", colour.getDisplayText());
    // Red is a caption and not an id, so it is not taken. Because of the true argument the call
    // does not throw either, and the earlier choice 3 remains.
    colour.setValue(L"Red", true);
    EXPECT_EQ(L"3", colour.value);
    // Empty text clears the choice, which is allowed because this combo box is not required.
    colour.setValue(L"", false);
    EXPECT_EQ(L"", colour.value);
}

TEST_F(FieldTest, DisplayText)
{
    // The alarms differ only in the last argument, which decides between showing the date and
    // showing Inactive.
    Alarm active(makeSystemTime(2026, 3, 12, 7, 4), 0, 0, true);
    Alarm inactive(makeSystemTime(2026, 3, 12, 7, 4), 0, 0, false);
    FileFieldValue files;
    // The shown text uses the date, the caption and the original name, in that order. The internal
    // name and the version do not appear in it.
    files.files.push_back(FileFieldEntry{L"a.pdf", L"1", 1, L"Offer", makeSystemTime(2025, 7, 1, 10, 15)});
    // A line break of two characters becomes one space, and a decimal comma becomes a point. The
    // same stored pair is shown with or without its time, depending on the field type alone.
    // Stored text that cannot be read never throws here: an alarm shows as Inactive and a file
    // field as nothing.
    const struct {
        int type;
        int rep;
        std::wstring value;
        std::wstring shown;
    } cases[] = {
        {TYPE_TEXT, REP_EDITBOX, L"line one\r\nline two", L"line one line two"},
        {TYPE_IMAGE, REP_IMAGE, L"17", L""},
        {TYPE_FLOAT, REP_EDITBOX, L"3,5", L"3.5"},
        {TYPE_DATE, REP_DATETIME, L"31189617&10234368", L"2025-7-1"},
        {TYPE_DATETIME, REP_DATETIME, L"31189617&10234368", L"2025-7-1 10:15"},
        {TYPE_DATE, REP_DATETIME, L"", L""},
        {TYPE_ALARM, REP_ALARM, active.toString(), L"2026-3-12 07:04"},
        {TYPE_ALARM, REP_ALARM, inactive.toString(), L"Inactive"},
        {TYPE_ALARM, REP_ALARM, L"not hex", L"Inactive"},
        {TYPE_FILE, REP_FILE, files.toString(), L"2025-7-1 10:15 Offer a.pdf"},
        {TYPE_FILE, REP_FILE, L"not hex", L""},
    };
    for (const auto& c : cases) {
        Field f = field(c.type, c.rep);
        // Set directly, because the rows hold stored forms, among them broken ones that must reach
        // getDisplayText unchecked.
        f.value = c.value;
        EXPECT_EQ(c.shown, f.getDisplayText()) << c.type;
    }
}

// The result has three outcomes: 0 for an image field with a usable id, 1 for one whose value is
// empty or negative, and -1 for a field that is not an image.
TEST_F(FieldTest, CheckImageValue)
{
    Field image = field(TYPE_IMAGE, REP_IMAGE);
    EXPECT_EQ(1, image.checkImageValue());
    image.value = L"12";
    EXPECT_EQ(0, image.checkImageValue());
    image.value = L"-12";
    EXPECT_EQ(1, image.checkImageValue());
    EXPECT_EQ(-1, field(TYPE_TEXT).checkImageValue());
}

TEST_F(FieldTest, Matches)
{
    // Only next_launch falls on the searched date 2026-3-12, while start is a week earlier. The
    // match therefore proves that the next launch is part of the searched text.
    Alarm alarm;
    alarm.start = makeSystemTime(2026, 3, 5, 7, 4);
    alarm.next_launch = makeSystemTime(2026, 3, 12, 7, 4);
    // The SearchData arguments are value type, search text, whole text only and match case.
    // Matching works on the shown text: 2025-7 is found in the date, but 3118, the beginning of
    // its stored pair, is not, and id 3 is found as green but not as 3. Type 0 puts no limit on
    // the field type, whereas an integer search rejects a text field even though an empty search
    // text otherwise matches.
    const struct {
        const char* name;
        int type;
        int rep;
        std::wstring value;
        SearchData criteria;
        bool matches;
    } cases[] = {
        {"other value type", TYPE_TEXT, REP_EDITBOX, L"abc", SearchData(TYPE_INTEGER, L"", false, false), false},
        {"empty search text", TYPE_TEXT, REP_EDITBOX, L"abc", SearchData(TYPE_TEXT, L"", false, false), true},
        {"part ignoring case", TYPE_TEXT, REP_EDITBOX, L"Hello World", SearchData(0, L"o w", false, false), true},
        {"part with case", TYPE_TEXT, REP_EDITBOX, L"Hello World", SearchData(0, L"o w", false, true), false},
        {"whole text ignoring case", TYPE_TEXT, REP_EDITBOX, L"Hello", SearchData(0, L"hello", true, false), true},
        {"whole text with case", TYPE_TEXT, REP_EDITBOX, L"Hello", SearchData(0, L"hello", true, true), false},
        {"whole text is not a part", TYPE_TEXT, REP_EDITBOX, L"Hello World", SearchData(0, L"Hello", true, false), false},
        {"date as shown", TYPE_DATE, REP_DATETIME, L"31189531&377421824", SearchData(0, L"2025-7", false, false), true},
        {"date not by its stored digits", TYPE_DATE, REP_DATETIME, L"31189531&377421824", SearchData(0, L"3118", false, false),
         false},
        {"alarm by its dates", TYPE_ALARM, REP_ALARM, alarm.toString(), SearchData(0, L"2026-3-12", false, false), true},
        {"combo box by its text", TYPE_TEXT, REP_COMBOBOX, L"3", SearchData(0, L"green", false, false), true},
        {"combo box not by its id", TYPE_TEXT, REP_COMBOBOX, L"3", SearchData(0, L"3", false, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A combo box row needs the collection to turn id 3 into Green, so it starts from
        // comboBox() instead of a bare field.
        Field f = c.rep == REP_COMBOBOX ? comboBox() : field(c.type, c.rep);
        f.value = c.value;
        EXPECT_EQ(c.matches, f.matches(c.criteria));
    }
}

// Values are set half through setValue (cache built) and half directly (no cache), so that both ways of
// reading a value meet in the comparison.
TEST_F(FieldTest, SortOrderIsAStrictWeakOrdering)
{
    // The sorted column holds what getValue returns afterwards, so dates appear in readable form
    // and not as pairs. Text is ordered without regard to case, and images run in descending
    // order, 3 before 1.
    const struct {
        int type;
        std::vector<std::wstring> values;
        std::vector<std::wstring> sorted;
    } cases[] = {
        // Values that are no number count as 0.
        {TYPE_INTEGER, {L"10", L"", L"-3", L"x", L"2", L"+"}, {L"-3", L"", L"x", L"+", L"2", L"10"}},
        {TYPE_FLOAT, {L"1.5", L"abc", L"-0.5", L"10", L"1.2.3"}, {L"-0.5", L"abc", L"1.2.3", L"1.5", L"10"}},
        // An empty date sorts last, one that does not read (shown empty too) first.
        {TYPE_DATE, {L"2026-3-5", L"", L"2025-1-1", L"bad", L"2025-12-31"},
         {L"", L"2025-1-1", L"2025-12-31", L"2026-3-5", L""}},
        {TYPE_TEXT, {L"beta", L"Alpha", L"alpha2", L""}, {L"", L"Alpha", L"alpha2", L"beta"}},
        {TYPE_IMAGE, {L"1", L"3", L"2"}, {L"3", L"2", L"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        std::vector<Field> fields;
        for (size_t i = 0; i < c.values.size(); ++i) {
            Field f = field(c.type);
            // The direct path has to convert first, because value holds the stored form. On the
            // other path the true argument keeps entries such as x or bad from throwing. For
            // dates, bad sits at index 3 and so takes the setValue path.
            if (i % 2)
                f.setValue(c.values[i], true);
            else
                f.value = toStoredValue(c.values[i], c.type);
            fields.push_back(f);
        }
        // The pairs include each field with itself, so this checks that no field is less than
        // itself as well as that no two are less than each other. std::stable_sort has undefined
        // behaviour with a comparison that breaks these rules.
        for (const Field& a : fields)
            for (const Field& b : fields)
                EXPECT_FALSE(a.lessThan(b) && b.lessThan(a));
        // The sort must be stable for the expected lists to be definite. Empty text, x and + all
        // count as 0 as integers, so they come out in the order in which they went in.
        std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.lessThan(b); });
        std::vector<std::wstring> sorted;
        for (const Field& f : fields)
            sorted.push_back(f.getValue());
        EXPECT_EQ(c.sorted, sorted);
    }
}

// A text's key is its lower case as UTF-8, up to its first NUL, whichever way it is folded.
TEST_F(FieldTest, SortKeyFoldsTextToLowerCaseUtf8UpToTheFirstNul)
{
    // The explicit lengths keep the embedded NUL and what follows it, which a plain literal would
    // lose on conversion to a string. The expected literals are split before ber and b because a
    // hex escape would otherwise swallow these letters as further digits. The characters @ [ ` {
    // are the direct neighbours of A-Z and a-z in ASCII, so a range check that is off by one would
    // change them.
    const struct {
        std::wstring text;
        std::string folded;
    } cases[] = {
        {L"Item 000123, Field 2: Some TYPED text of a record", "item 000123, field 2: some typed text of a record"},
        {std::wstring(L"Ab\0CD", 5), "ab"},
        {L"\u00c4pfel \u00dcBER", "\xc3\xa4pfel \xc3\xbc" "ber"},
        {std::wstring(L"Ab\0\u00c4", 4), "ab"},
        {std::wstring(L"\u00c4B\0Cd", 5), "\xc3\xa4" "b"},
        {L"@[`{", "@[`{"},
        {L"", ""},
    };
    // One key serves all rows and starts with leftover text, so foldText has to replace the old
    // content and not append to it. The last row checks this for empty input.
    Field::SortKey key;
    key.foldedText = "left from the key before";
    for (const auto& c : cases) {
        key.foldText(c.text);
        EXPECT_EQ(c.folded, key.foldedText);
    }
}

TEST_F(FieldTest, ComboBoxesSortByTheIdTheyStore)
{
    // By caption Green would come before Red, so the expected order can only come from the ids 2
    // and 3. A combo box without a choice sorts before both.
    Field red = comboBox(), green = comboBox(), none = comboBox();
    red.value = L"2";
    green.value = L"3";
    EXPECT_TRUE(red.lessThan(green));
    EXPECT_FALSE(green.lessThan(red));
    EXPECT_TRUE(none.lessThan(red));
}

TEST_F(FieldTest, AlarmsSortByNextLaunchWithInactiveOnesLast)
{
    Alarm early(makeSystemTime(2026, 3, 1, 8, 0), 0, 0, true);
    Alarm late(makeSystemTime(2026, 4, 1, 8, 0), 0, 0, true);
    // The inactive alarm has the earliest date of the three. That it still sorts last shows that
    // being active counts before the date.
    Alarm off(makeSystemTime(2026, 2, 1, 8, 0), 0, 0, false);
    Field a = field(TYPE_ALARM, REP_ALARM), b = a, c = a;
    a.value = late.toString();
    b.value = off.toString();
    c.value = early.toString();
    EXPECT_TRUE(c.lessThan(a));
    EXPECT_TRUE(a.lessThan(b));
    EXPECT_FALSE(b.lessThan(c));
    EXPECT_FALSE(b.lessThan(b));
}

TEST_F(FieldTest, KeepMaxIntegerValue)
{
    // The larger number is kept, and text that is no number loses to one that is, whichever side
    // it is on. A number too large for an int is capped: 99999999999 becomes 2147483647.
    const struct {
        std::wstring mine;
        std::wstring theirs;
        std::wstring kept;
    } cases[] = {
        {L"3", L"5", L"5"}, {L"7", L"5", L"7"}, {L"x", L"5", L"5"}, {L"", L"5", L"5"},
        {L"3", L"x", L"3"}, {L"3", L"-5", L"3"}, {L"3", L"99999999999", L"2147483647"},
    };
    for (const auto& c : cases) {
        Field mine = field(TYPE_INTEGER), theirs = field(TYPE_INTEGER);
        mine.value = c.mine;
        theirs.value = c.theirs;
        mine.keepMaxIntegerValue(&theirs);
        EXPECT_EQ(c.kept, mine.value) << c.mine << " " << c.theirs;
    }
    Field mine = field(TYPE_INTEGER);
    mine.value = L"4";
    // Without a counterpart the value is reset to 1, whatever it was before.
    mine.keepMaxIntegerValue(nullptr);
    EXPECT_EQ(L"1", mine.value);
    Field text = field(TYPE_TEXT);
    text.value = L"4";
    text.keepMaxIntegerValue(&mine);
    // A text field is left alone even if its text reads as a number. The null call is the telling
    // one, since it would have turned an integer field's 4 into 1.
    text.keepMaxIntegerValue(nullptr);
    EXPECT_EQ(L"4", text.value);
}

TEST_F(FieldTest, HtmlEscapesNameAndValue)
{
    Field f = field(TYPE_TEXT, REP_EDITBOX, 0, L"<Name>");
    f.value = L"Tom & \"Jerry\" <script>";
    EXPECT_EQ(L"<b>&lt;Name&gt;</b><br/>Tom &amp; &quot;Jerry&quot; &lt;script&gt;", f.toHtml());
    // A label gives no HTML at all, not even its name.
    EXPECT_EQ(L"", field(TYPE_TEXT, REP_LABEL).toHtml());
    Field alarm = field(TYPE_ALARM, REP_ALARM, 0, L"Call");
    // The alarm is inactive, yet the HTML carries its date, whereas getDisplayText would give
    // Inactive.
    alarm.value = Alarm(makeSystemTime(2026, 3, 12, 7, 4), 0, 0, false).toString();
    EXPECT_EQ(L"<b>Call</b><br/>2026-3-12 07:04", alarm.toHtml());
}

TEST_F(FieldTest, ComparisonIgnoresOrderIdAndCache)
{
    Field a = comboBox(), b = comboBox();
    b.setOrderId(9);
    // Only b gets a cache and a different order id, so equality here means that neither takes part
    // in the comparison.
    b.updateSearchCache();
    EXPECT_TRUE(a == b);
    b.setAlignment(ALIGN_RIGHT);
    EXPECT_TRUE(a != b);
    // From here b differs by its alignment, so the check of the collection needs a fresh field.
    Field c = comboBox();
    c.editValueCollection().addValue(L"Blue", TYPE_TEXT);
    EXPECT_TRUE(a != c);
}

// The ampersand in the name forces escaping in the XML tests. The value 2 is the id of the only
// collection entry, 1.5, and not a number in its own right.
Field fullField()
{
    Field f(7, L"Price & VAT", TYPE_FLOAT, REP_COMBOBOX, STYLE_REQUIRED | STYLE_UNIQUE, RECT{1, 2, 300, 24});
    f.setTabOrder(4);
    f.setAlignment(ALIGN_CENTER);
    f.editValueCollection().addValue(L"1.5", TYPE_FLOAT);
    f.value = L"2";
    return f;
}

TEST_F(FieldTest, DefinitionFormRoundTrip)
{
    const Field original = fullField();
    zrplatform::XMLNode element = zrplatform::XMLNode::createXMLTopNode(L"field");
    // The second argument selects the form: false writes the full definition with layout and value
    // collection, true the short form used for items.
    original.toXML(element, false);
    EXPECT_EQ(L"<field name=\"Price &amp; VAT\" orderid=\"7\" type=\"4\" rep=\"256\" style=\"6\" taborder=\"4\" "
              L"pos_left=\"1\" pos_top=\"2\" pos_right=\"300\" pos_bottom=\"24\" alignment=\"2\">"
              L"<value_collection max_id=\"2\"><value id=\"2\">1.5</value></value_collection>"
              L"<field_value>2</field_value></field>",
              element.createXMLString(false));
    Field read;
    // Reads from text and not from the element itself, so that escaping and parsing are part of
    // the round trip.
    ASSERT_TRUE(read.fromXML(zrplatform::XMLNode::parseString(zrcommon::xmlToString(element)), false));
    EXPECT_EQ(original, read);
    // Needs a check of its own, because the comparison above ignores the order id.
    EXPECT_EQ(7, read.orderid());
}

TEST_F(FieldTest, ItemFormCarriesIdentityAndValueOnly)
{
    zrplatform::XMLNode element = zrplatform::XMLNode::createXMLTopNode(L"field");
    fullField().toXML(element, true);
    EXPECT_EQ(L"<field name=\"Price &amp; VAT\" orderid=\"7\" type=\"4\" rep=\"256\"><field_value>2</field_value></field>",
              element.createXMLString(false));
    Field read;
    ASSERT_TRUE(read.fromXML(element, true));
    EXPECT_EQ(L"Price & VAT", read.name());
    EXPECT_EQ(7, read.orderid());
    EXPECT_EQ(TYPE_FLOAT, read.type());
    EXPECT_EQ(REP_COMBOBOX, read.rep());
    EXPECT_EQ(L"2", read.value);
    // The source had tab order 4, but the item form does not carry it, so the field read back
    // reports -1.
    EXPECT_EQ(-1, read.taborder());
}

TEST_F(FieldTest, ReadingOlderAndIncompleteElements)
{
    const std::wstring noAlignment = L"<field name=\"n\" orderid=\"1\" type=\"1\" rep=\"2\" style=\"0\" taborder=\"0\" "
                                     L"pos_left=\"0\" pos_top=\"0\" pos_right=\"5\" pos_bottom=\"5\">"
                                     L"<value_collection max_id=\"1\"/><field_value>v</field_value></field>";
    Field read;
    // Set beforehand so that ALIGN_LEFT afterwards proves that a missing attribute resets the
    // alignment and does not just leave it.
    read.setAlignment(ALIGN_RIGHT);
    ASSERT_TRUE(read.fromXML(zrplatform::XMLNode::parseString(noAlignment), false));
    EXPECT_EQ(ALIGN_LEFT, read.alignment());
    EXPECT_EQ(L"v", read.value);

    // Under version 0200 an item element may lack field_value, and the field then keeps the value
    // it had. The last row of the refused list below is the same element, which version 0201
    // rejects.
    database.setFileVersion("0200");
    Field older;
    older.value = L"kept";
    ASSERT_TRUE(older.fromXML(zrplatform::XMLNode::parseString(L"<field name=\"n\" orderid=\"1\" type=\"1\" rep=\"2\"/>"), true));
    EXPECT_EQ(L"kept", older.value);

    database.setFileVersion("0201");
    // The rows lack a name, have an order id that is no number, and lack field_value. Each is
    // reported by a false result and not by an exception.
    const std::wstring refused[] = {
        L"<field orderid=\"1\" type=\"1\" rep=\"2\"><field_value/></field>",
        L"<field name=\"n\" orderid=\"x\" type=\"1\" rep=\"2\"><field_value/></field>",
        L"<field name=\"n\" orderid=\"1\" type=\"1\" rep=\"2\"/>",
    };
    for (const std::wstring& xml : refused) {
        Field f;
        EXPECT_FALSE(f.fromXML(zrplatform::XMLNode::parseString(xml), true)) << xml;
    }
    // A sign alone passes the integer test and then fails the conversion.
    Field signOnly;
    // Callers of fromXML thus have two failures to handle: x as an order id returns false, a lone
    // sign raises ZRException.
    EXPECT_THROW(signOnly.fromXML(zrplatform::XMLNode::parseString(
                                      L"<field name=\"n\" orderid=\"-\" type=\"1\" rep=\"2\"><field_value/></field>"),
                                  true),
                 zrcommon::ZRException);
}

TEST_F(FieldTest, OlderSingleFileElement)
{
    // The element has both direct text and a field_value, with different contents, so the two
    // reads below show which of them is used.
    const char* element = "<field name=\"K\xC3\xBCrzel\" orderid=\"2\" type=\"1\" rep=\"256\" style=\"4\" taborder=\"1\" "
                          "pos_left=\"1\" pos_top=\"2\" pos_right=\"3\" pos_bottom=\"4\">inline"
                          "<value_collection max_id=\"2\"><value id=\"2\">A</value></value_collection>"
                          "<field_value>2</field_value></field>";
    TiXmlDocument document;
    // The encoding is given so that the bytes C3 BC are taken as the one character ü.
    document.Parse(element, nullptr, TIXML_ENCODING_UTF8);

    Field read;
    const zrplatform::XMLNode converted = zrplatform::XMLNode::fromTinyXml(document.RootElement());
    ASSERT_TRUE(read.fromXML(converted, false, RecordFormat::olderFile));
    EXPECT_EQ(L"K\u00fcrzel", read.name());
    EXPECT_EQ(L"2", read.value);
    EXPECT_EQ(L"A", read.getDisplayText());
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // several macro arguments.
    EXPECT_EQ((RECT{1, 2, 3, 4}), read.pos());

    // Under version 0200 the item form takes the value from the element's own text, inline, and
    // ignores field_value.
    database.setFileVersion("0200");
    Field older;
    ASSERT_TRUE(older.fromXML(converted, true, RecordFormat::olderFile));
    EXPECT_EQ(L"inline", older.value);
}

} // namespace
