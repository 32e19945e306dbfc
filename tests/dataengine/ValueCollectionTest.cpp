/*
 * Drives a value collection through adding, renaming, removing, moving, converting and storing its
 * entries, and compares the outcome with literal lists, texts and XML. texts() builds a collection
 * whose first entry has id 2, because the counter starts at 1 and is raised before it is handed
 * out; the ids 2, 3 and 4 in the tests follow from that. items() and written() turn a collection
 * into a list or an XML string that can be compared. The database's own formats are switched on
 * first, since dates and decimal numbers are read and shown with them.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestServices.h"
#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ValueCollection.h"

#include <tinyxml.h>

#include <functional>
#include <memory>

using namespace dataengine;
using zrplatform::XMLNode;

namespace {

class ValueCollectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With the system formats off, the masks and the decimal point in the properties decide
        // how dates and numbers are read, so the results do not change with the machine's locale.
        m_Database.properties.setUseSystemDateTimeFormat(false);
        m_Database.properties.use_system_dec_point = false;
    }

    static ValueCollection texts(std::initializer_list<const wchar_t*> values)
    {
        ValueCollection collection;
        // A failed add is reported with EXPECT, since an ASSERT returns without a value and so
        // cannot stand in a function that returns a collection.
        for (const wchar_t* value : values)
            EXPECT_TRUE(collection.addValue(value, TYPE_TEXT));
        return collection;
    }

    static std::wstring written(const ValueCollection& collection)
    {
        // The flag asks for text without line breaks or indentation, the form in which kStored is
        // written.
        XMLNode element = XMLNode::createXMLTopNode(L"value_collection");
        collection.toXML(element);
        return element.createXMLString(false);
    }

    static std::list<ValueCollectionItem> items(const ValueCollection& collection, int valueType = TYPE_TEXT)
    {
        // The list starts with an entry that must not survive, so comparisons made through this
        // helper also check that getItems replaces what the list held instead of appending to it.
        std::list<ValueCollectionItem> out{{99, L"stale"}};
        collection.getItems(out, valueType);
        return out;
    }

    test::TestServices m_Services;
    test::TestDatabase m_Database;
};

TEST_F(ValueCollectionTest, IdsAreHandedOutOnceFromTheCounter)
{
    ValueCollection collection;
    // Red takes id 2. Removing it leaves the counter at 2, so green gets 3 and not the freed 2; an
    // item that still holds the old id cannot come to mean a different entry.
    ASSERT_TRUE(collection.addValue(L"red", TYPE_TEXT));
    EXPECT_EQ(collection.max_id, 2);
    EXPECT_TRUE(collection.removeValue(2));
    EXPECT_FALSE(collection.removeValue(2));
    ASSERT_TRUE(collection.addValue(L"green", TYPE_TEXT));
    EXPECT_EQ(items(collection), (std::list<ValueCollectionItem>{{3, L"green"}}));
}

TEST_F(ValueCollectionTest, InvalidTextsAreRefused)
{
    ValueCollection collection;
    // A refused text uses up no id: the counter stays at 1, and the next accepted value gets 2.
    EXPECT_FALSE(collection.addValue(L"12x", TYPE_INTEGER));
    EXPECT_EQ(collection.max_id, 1);
    ASSERT_TRUE(collection.addValue(L"12", TYPE_INTEGER));
    // Two separate reasons to refuse a rename: id 2 exists but 1.5 is no integer, and 13 is an
    // integer but no entry has id 7.
    EXPECT_FALSE(collection.renameValue(2, L"1.5", TYPE_INTEGER));
    EXPECT_FALSE(collection.renameValue(7, L"13", TYPE_INTEGER));
    EXPECT_TRUE(collection.renameValue(2, L"13", TYPE_INTEGER));
    EXPECT_EQ(collection.getTextById(2, TYPE_INTEGER), L"13");
}

TEST_F(ValueCollectionTest, DisplayTextAndLookups)
{
    const ValueCollection collection = texts({L"red", L"green", L"blue"});
    EXPECT_EQ(collection.getDisplayText(TYPE_TEXT), L"red, green, blue");
    EXPECT_EQ(texts({L"red"}).getDisplayText(TYPE_TEXT), L"red");
    EXPECT_EQ(ValueCollection().getDisplayText(TYPE_TEXT), L"");

    // The text an item holds is read as an id. 03 is the number 3 and finds green, while a sign, a
    // trailing letter or an empty text finds nothing, even where the digits alone would match, as
    // in +3. The unknown id 5 gives an empty text as well.
    const std::pair<const wchar_t*, const wchar_t*> lookups[] = {
        {L"3", L"green"}, {L"03", L"green"}, {L"4", L"blue"}, {L"5", L""}, {L"-3", L""}, {L"+3", L""}, {L"3a", L""}, {L"", L""},
    };
    for (const auto& [stored, shown] : lookups)
        EXPECT_EQ(collection.getTextForValue(stored, TYPE_TEXT), shown) << zrcommon::toUTF8(stored);

    // Texts are compared with their case, here and in isUnique: Green is not found, and a and A
    // count as two values.
    EXPECT_TRUE(collection.hasValue(L"green", TYPE_TEXT));
    EXPECT_FALSE(collection.hasValue(L"Green", TYPE_TEXT));
    EXPECT_FALSE(collection.hasEmptyValue());
    EXPECT_TRUE(texts({L"a", L""}).hasEmptyValue());
    EXPECT_TRUE(collection.isUnique());
    EXPECT_TRUE(texts({L"a", L"A"}).isUnique());
    EXPECT_FALSE(texts({L"a", L"b", L"a"}).isUnique());
}

TEST_F(ValueCollectionTest, MovingValues)
{
    ValueCollection collection = texts({L"a", L"b", L"c"});
    // Ids 2, 3 and 4 stand for a, b and c. The first entry has nowhere to go up, the last nowhere
    // to go down, and the unknown id 9 can go neither way.
    EXPECT_FALSE(collection.canMoveUp(2));
    EXPECT_FALSE(collection.moveUp(2));
    EXPECT_FALSE(collection.canMoveDown(4));
    EXPECT_FALSE(collection.moveDown(4));
    EXPECT_FALSE(collection.canMoveUp(9));
    EXPECT_FALSE(collection.canMoveDown(9));
    // From the order 2, 3, 4 the first move gives 3, 2, 4 and the second 3, 4, 2. Entries change
    // places and take their ids with them.
    EXPECT_TRUE(collection.moveDown(2));
    EXPECT_TRUE(collection.moveUp(4));
    EXPECT_EQ(items(collection), (std::list<ValueCollectionItem>{{3, L"b"}, {4, L"c"}, {2, L"a"}}));
    // A single entry is the first and the last at once.
    EXPECT_FALSE(texts({L"a"}).canMoveDown(2));
}

TEST_F(ValueCollectionTest, EveryIdFindsItsValueAfterEachChange)
{
    // A stored list may repeat an id: the first value of it is the one shown, renamed, moved and removed.
    ValueCollection collection;
    ASSERT_TRUE(collection.fromXML(XMLNode::parseString(L"<value_collection max_id=\"4\"><value id=\"3\">a</value>"
                                                        L"<value id=\"2\">b</value><value id=\"3\">c</value>"
                                                        L"<value id=\"4\">d</value></value_collection>")));
    // Shows ids 1 to 6 in one text, with empty brackets for an id that has no entry, so a change
    // that disturbs another entry is noticed too. The counter starts at 4 and two values are
    // added, which makes 6 the highest id.
    const auto shown = [](const ValueCollection& values) {
        std::wstring text;
        for (int id = 1; id <= 6; ++id)
            text += L"[" + values.getTextById(id, TYPE_TEXT) + L"]";
        return text;
    };
    EXPECT_EQ(shown(collection), L"[][b][a][d][][]");
    // The list starts as 3 a, 2 b, 3 c, 4 d, and e is added as 5. Moving 3 down puts b in front of
    // a, but a still precedes c, so 3 still finds a. The rename reaches a alone, and removing it
    // uncovers c as the text of 3. Moving 5 up puts e before d. With 2 removed the order is 3, 5,
    // 4, and f follows as 6.
    const std::pair<std::function<bool(ValueCollection&)>, const wchar_t*> changes[] = {
        {[](ValueCollection& c) { return c.addValue(L"e", TYPE_TEXT); }, L"[][b][a][d][e][]"},
        {[](ValueCollection& c) { return c.moveDown(3); }, L"[][b][a][d][e][]"},
        {[](ValueCollection& c) { return c.renameValue(3, L"A", TYPE_TEXT); }, L"[][b][A][d][e][]"},
        {[](ValueCollection& c) { return c.removeValue(3); }, L"[][b][c][d][e][]"},
        {[](ValueCollection& c) { return c.moveUp(5); }, L"[][b][c][d][e][]"},
        {[](ValueCollection& c) { return c.removeValue(2); }, L"[][][c][d][e][]"},
        {[](ValueCollection& c) { return c.addValue(L"f", TYPE_TEXT); }, L"[][][c][d][e][f]"},
    };
    for (const auto& [change, expected] : changes) {
        ASSERT_TRUE(change(collection));
        EXPECT_EQ(shown(collection), expected);
        // Copied anew after each change, so lookups in a copy are checked in all these states and
        // not just in the last.
        const ValueCollection copy = collection;
        EXPECT_EQ(shown(copy), expected) << "a copy finds what the original finds";
    }
    EXPECT_EQ(items(collection), (std::list<ValueCollectionItem>{{3, L"c"}, {5, L"e"}, {4, L"d"}, {6, L"f"}}));
    // The target has an entry of its own under id 2, which must be gone after the assignment.
    ValueCollection assigned = texts({L"x"});
    assigned = collection;
    EXPECT_EQ(shown(assigned), L"[][][c][d][e][f]");
}

TEST_F(ValueCollectionTest, ComparisonIgnoresTheCounterButNotTheOrder)
{
    ValueCollection a = texts({L"a", L"b"});
    ValueCollection b = texts({L"a", L"b"});
    // The counter goes from 3 to 40 while the entries stay as they were.
    b.max_id = 40;
    EXPECT_FALSE(a != b);
    // Both collections still hold the same ids with the same texts; b now merely lists 3 before 2.
    b.moveUp(3);
    EXPECT_TRUE(a != b);
}

TEST_F(ValueCollectionTest, DateValuesAreStoredAsPointsInTime)
{
    ValueCollection collection;
    ASSERT_TRUE(collection.addValue(L"2009-3-5", TYPE_DATE));
    // The stored text does not keep the mask under which the date was typed. That is why
    // 2009-03-05 finds the entry typed as 2009-3-5, and why the new mask below changes what is
    // shown without touching the entry.
    EXPECT_EQ(collection.getValues().front().value, L"29990181&1403879424");
    EXPECT_EQ(collection.getTextById(2, TYPE_DATE), L"2009-3-5");
    EXPECT_TRUE(collection.hasValue(L"2009-03-05", TYPE_DATE));
    m_Database.properties.date_mask = L"D.M.Y";
    EXPECT_EQ(collection.getDisplayText(TYPE_DATE), L"05.03.2009");
}

TEST_F(ValueCollectionTest, AnEntryIsCutAfterItIsShown)
{
    // Set before the entries are added, so that 1,25 is accepted as a float.
    m_Database.properties.decimal_point = L',';
    struct Case {
        const wchar_t* entry;
        int valueType;
        size_t characters;
        const wchar_t* shown;
    };
    // The limit counts characters of the shown text, not of the stored one: the date is cut to
    // 2009-3, and the comma in 1,2 counts as one of the three. A limit equal to the length changes
    // nothing, and a limit of 0 gives an empty text.
    const Case cases[] = {
        {L"abcdef", TYPE_TEXT, 3, L"abc"},   {L"abcdef", TYPE_TEXT, 6, L"abcdef"},
        {L"1,25", TYPE_FLOAT, 3, L"1,2"},    {L"2009-3-5", TYPE_DATE, 6, L"2009-3"},
        {L"2009-3-5", TYPE_DATE, 0, L""},    {L"12345", TYPE_INTEGER, 4, L"1234"},
    };
    for (const Case& c : cases) {
        ValueCollection collection;
        ASSERT_TRUE(collection.addValue(c.entry, c.valueType));
        EXPECT_EQ(collection.getTextForValue(L"2", c.valueType, c.characters), c.shown) << zrcommon::toUTF8(c.entry);
    }
}

TEST_F(ValueCollectionTest, ConvertingKeepsIdsAndOrder)
{
    ValueCollection collection = texts({L"12", L"x"});
    // The text 12 is a valid float and stays as it is. The entry x is no number, yet it is not
    // dropped: the list still has two entries and the second keeps id 3.
    collection.convertValues(TYPE_TEXT, TYPE_FLOAT, 0);
    const std::list<ValueCollectionItem> converted = items(collection, TYPE_FLOAT);
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted.front().id, 2);
    EXPECT_EQ(converted.back().id, 3);
    EXPECT_EQ(converted.front().value, L"12");
}

// An item's combo box shows the links of the entry it chooses, however that entry got its text.
TEST_F(ValueCollectionTest, KnowsWhichEntryHasLinksHoweverItGotItsText)
{
    const auto linked = [](const ValueCollection& collection, const wchar_t* itemValue) {
        // Null when the item's value chooses no entry, so the pointer is tested before the flag is
        // read.
        const ValueCollectionItem* chosen = collection.findChosen(itemValue);
        return chosen && chosen->hasLink;
    };
    ValueCollection collection = texts({L"plain", L"www.example.org", L"12"});
    EXPECT_FALSE(linked(collection, L"2"));
    EXPECT_TRUE(linked(collection, L"3"));
    EXPECT_EQ(collection.findChosen(L"3")->value, L"www.example.org");
    for (const wchar_t* none : {L"9", L"x", L""})
        EXPECT_EQ(collection.findChosen(none), nullptr) << none;

    // The two entries swap roles: 2 gains an address and 3 loses its own, so a rename has to set
    // the flag as well as clear it.
    ASSERT_TRUE(collection.renameValue(2, L"ann@example.org", TYPE_TEXT));
    ASSERT_TRUE(collection.renameValue(3, L"plain again", TYPE_TEXT));
    EXPECT_TRUE(linked(collection, L"2"));
    EXPECT_FALSE(linked(collection, L"3"));

    ValueCollection read;
    ASSERT_TRUE(read.fromXML(XMLNode::parseString(written(collection))));
    EXPECT_TRUE(linked(read, L"2"));
    EXPECT_FALSE(linked(read, L"3"));

    // Made numbers, the addresses are gone.
    read.convertValues(TYPE_TEXT, TYPE_INTEGER, 0);
    EXPECT_FALSE(linked(read, L"2"));
}

// The order 3, 2, 4 is what moving the second of three entries up leaves behind. The ampersand is
// escaped, and the empty entry is written with a start and an end tag.
const wchar_t* const kStored = L"<value_collection max_id=\"4\"><value id=\"3\">b &amp; c</value>"
                               L"<value id=\"2\">\u00E4</value><value id=\"4\"></value></value_collection>";

TEST_F(ValueCollectionTest, StoredElement)
{
    ValueCollection collection = texts({L"\u00E4", L"b & c", L""});
    collection.moveUp(3);
    EXPECT_EQ(written(collection), kStored);

    ValueCollection read;
    ASSERT_TRUE(read.fromXML(XMLNode::parseString(kStored)));
    EXPECT_FALSE(read != collection);
    // The comparison above ignores the counter, so it needs a check of its own.
    EXPECT_EQ(read.max_id, 4);
}

TEST_F(ValueCollectionTest, StoredElementsThatAreRefused)
{
    // In order: no counter, a counter that is no integer, a value without an id, an element name
    // in the wrong case, and no element at all.
    const wchar_t* const cases[] = {
        L"<value_collection><value id=\"2\">a</value></value_collection>",
        L"<value_collection max_id=\"x\"/>",
        L"<value_collection max_id=\"2\"><value>a</value></value_collection>",
        L"<Value_Collection max_id=\"2\"/>",
        L"",
    };
    for (const wchar_t* xml : cases) {
        ValueCollection read;
        EXPECT_FALSE(read.fromXML(XMLNode::parseString(xml))) << zrcommon::toUTF8(xml);
    }
    // Kept apart from the table because this input throws where the others return false.
    ValueCollection signOnly;
    EXPECT_THROW(signOnly.fromXML(XMLNode::parseString(L"<value_collection max_id=\"-\"/>")), zrcommon::ZRException)
        << "a sign alone passes the integer test and then fails the conversion";
}

TEST_F(ValueCollectionTest, ACounterBehindTheIdsInUseIsRaised)
{
    ValueCollection read;
    ASSERT_TRUE(read.fromXML(XMLNode::parseString(
        L"<value_collection max_id=\"2\"><value id=\"7\">a</value><value id=\"3\">b</value></value_collection>")));
    // The counter is raised to the highest id in the list, 7, not to the last one, 3. Counting on
    // from the stored 2 would hand out 3 a second time; this way the new value gets 8.
    EXPECT_EQ(read.max_id, 7);
    ASSERT_TRUE(read.addValue(L"c", TYPE_TEXT));
    EXPECT_EQ(read.getValues().back().id, 8);
}

TEST_F(ValueCollectionTest, OlderFormatElementAndItsText)
{
    ValueCollection collection = texts({L"\u00E4", L"b & c", L""});
    collection.moveUp(3);
    // This overload returns a raw pointer that the test takes over and frees; fromTinyXml is
    // merely lent it.
    std::unique_ptr<TiXmlElement> element(collection.toXML());
    ValueCollection read;
    ASSERT_TRUE(read.fromXML(XMLNode::fromTinyXml(element.get())));
    EXPECT_FALSE(read != collection);
    EXPECT_EQ(read.max_id, 4);
    // Unlike written(), this text is indented by four spaces and ends with a line break.
    EXPECT_EQ(collection.toXmlString(), L"<value_collection max_id=\"4\">\n    <value id=\"3\">b &amp; c</value>\n"
                                        L"    <value id=\"2\">\u00E4</value>\n    <value id=\"4\"></value>\n"
                                        L"</value_collection>\n");
}

} // namespace
