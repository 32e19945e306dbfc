/*
 * Checks forms and items as entities: their XML, the encrypted row and the older archive form, the
 * handing out of order ids and tab orders, changes to the field list, category masks, searching,
 * cached text and links, and the values a new item starts with. Most tests build an entity by
 * adding a field, changing the copy and putting it back with updateField. Text segments and links
 * need refreshCaches before they are read. The fixture supplies the database, the clock and the
 * settings that entities consult without being handed them.
 */
#include "common/UTF8Conversion.h"
#include "dataengine/Entity.h"

#include "tests/support/TemporaryFolder.h"
#include "TestServices.h"
#include "ValueTestDatabase.h"
#include "common/SystemTimes.h"
#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "common/crypt/ZRArchive.h"
#include "platform/CFile.h"
#include "dataengine/Alarm.h"
#include "dataengine/FileFieldValue.h"
#include "platform/Text.h"
#include "zrdb/ZRRecordCipher.h"
#include "zrdb/ZRRecordContextScope.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <memory>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace dataengine;
using enginetest::makeSystemTime;
using enginetest::timeText;

namespace {

// Reads the bytes unchanged in binary mode and converts them from UTF-8. A file that cannot be
// opened gives an empty string, so the comparison that uses it fails and no exception is thrown.
std::wstring readGolden(const char* name)
{
    std::ifstream file(std::string(FWK_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return zrcommon::fromUTF8(bytes.str());
}

class EntityTest : public ::testing::Test {
protected:
    // Stops the clock at 07:04 on 5 March 2026, so tests can expect exact dates for what is filled
    // in or stamped with the current time.
    void SetUp() override { clock.setLocal(makeSystemTime(2026, 3, 5, 7, 4)); }

    // Adds an edit box of that kind and style holding the value.
    static void addFilledField(Entity& item, const wchar_t* name, int type, int style, const std::wstring& value)
    {
        // This is a copy of the added field. Setting its value does not reach the item until
        // updateField puts it back under its order id.
        Field field = item.addField(name, type, REP_EDITBOX, style, {}, false);
        field.value = value;
        item.updateField(field);
    }

    // A form with one field of every kind, each filled.
    static Entity everyKindOfField()
    {
        // The fields get order ids 0 to 9 in the order they are added. Tests and the stored
        // document rely on that, for example 0 for the label and 4 for Colour, so a new kind of
        // field belongs at the end.
        Entity form(L"Contact & Co");
        form.defid = 12;
        form.id = 40;
        form.setCreationDate(makeSystemTime(2025, 7, 1, 10, 15));
        form.setModificationDate(makeSystemTime(2026, 3, 5, 7, 4));
        form.cats_mask = zrcommon::ZRBitMask(std::wstring(L"101"));
        form.default_cats_mask = zrcommon::ZRBitMask(std::wstring(L"1"));
        auto add = [&](const wchar_t* name, int type, int rep, int style, const std::wstring& value) {
            // Taken from the counter before addField raises it, so the first field starts at 10,
            // the second at 40 and so on, each 24 high without overlapping.
            const RECT position{10, 10 + 30 * form.maxorderid, 210, 34 + 30 * form.maxorderid};
            Field field = form.addField(name, type, rep, style, position, false);
            field.value = value;
            form.updateField(field);
        };
        FileFieldValue files;
        files.files.push_back(FileFieldEntry{L"Lebenslauf ü.pdf", L"f1", 1, L"CV", makeSystemTime(2025, 7, 1, 10, 15)});
        add(L"Personal data", TYPE_TEXT, REP_LABEL, 0, L"");
        add(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION | STYLE_REQUIRED, L"Ann <Lee>");
        add(L"Number", TYPE_INTEGER, REP_EDITBOX, STYLE_UNIQUE | STYLE_INITIALIZE, L"17");
        add(L"Balance", TYPE_FLOAT, REP_EDITBOX, 0, L"-3.25");
        add(L"Colour", TYPE_TEXT, REP_COMBOBOX, 0, L"3");
        add(L"Born", TYPE_DATE, REP_DATETIME, 0, L"31189531&377421824");
        add(L"Met", TYPE_DATETIME, REP_EDITBOX, STYLE_MULTILINE, L"31189617&10234368");
        add(L"Photo", TYPE_IMAGE, REP_IMAGE, 0, L"5");
        add(L"Call back", TYPE_ALARM, REP_ALARM, 0, Alarm(makeSystemTime(2026, 3, 12, 7, 4), 0, 0, true).toString());
        add(L"Files", TYPE_FILE, REP_FILE, 0, files.toString());
        // Works on a copy of the stored field 4, so updateField has to follow or the list entries
        // and the alignment would be lost.
        Field colour = form.fields.at(4);
        colour.editValueCollection().addValue(L"Red", TYPE_TEXT);
        colour.editValueCollection().addValue(L"Green", TYPE_TEXT);
        colour.setAlignment(ALIGN_CENTER);
        form.updateField(colour);
        return form;
    }

    // Throws when the document is refused, so a test that expects a readable document fails there
    // and does not go on with a half-filled entity.
    static Entity read(const std::wstring& xml)
    {
        Entity entity;
        if (!entity.fromXML(zrplatform::XMLNode::parseString(xml)))
            throw std::runtime_error("refused");
        return entity;
    }

    // fromXML takes the file version from this database without getting it as an argument, so
    // setFileVersion has to be called before the document is read.
    enginetest::ValueTestDatabase database;
    enginetest::FixedClock clock;
    test::TestServices services;
};

TEST_F(EntityTest, StoredFormOfEveryKindOfField)
{
    // Compares the whole text, so a change to the order or the spelling of attributes counts as a
    // change of the file format, even if the document would still read back.
    zrplatform::XMLNode element;
    everyKindOfField().toXML(element);
    EXPECT_EQ(readGolden("form_every_field.xml"), zrcommon::xmlToString(element));
}

TEST_F(EntityTest, RowHoldsTheEncryptedDocument)
{
    const auto cipher = std::make_shared<zrdb::ZRRecordCipher>(L"secret");
    // The scope provides the cipher that getUpdateQuery uses, as it is not passed to the entity.
    // It has to be open while the query is built.
    zrdb::ZRRecordContextScope scope(cipher);
    Entity form(L"");
    form = everyKindOfField();
    std::wstring query;
    EXPECT_EQ(1, form.getUpdateQuery(query, true, false));
    // The document does not appear in the statement: a placeholder stands for it, and the
    // encrypted bytes lie in chunk. Decrypted, they are the same text as the plain XML of this
    // form.
    EXPECT_EQ(L"INSERT INTO t4(data,sql_id) VALUES(?,0);", query);
    EXPECT_EQ(readGolden("form_every_field.xml"), cipher->decryptToString(form.chunk));
}

TEST_F(EntityTest, FilledFormReadsBackEqual)
{
    const Entity original = everyKindOfField();
    zrplatform::XMLNode element;
    original.toXML(element);
    const Entity copy = read(zrcommon::xmlToString(element));
    EXPECT_EQ(original, copy);
    // The comparison above ignores the id and the creation date, so these values, which must
    // survive the file as well, are checked one by one.
    EXPECT_EQ(40, copy.id);
    EXPECT_EQ(original.creationdate, copy.creationdate);
    EXPECT_EQ(original.modificationdate, copy.modificationdate);
    EXPECT_EQ(L"2025-7-1 10:15", copy.getCreationDateText(L"D.M.Y"));
    EXPECT_EQ(timeText(makeSystemTime(2026, 3, 5, 7, 4)), timeText(copy.getModificationDate()));
    for (const auto& [orderId, field] : original.fields)
        EXPECT_EQ(field.getDisplayText(), copy.getFieldByOrderId(orderId).getDisplayText()) << field.name();
}

TEST_F(EntityTest, VersionDecidesWhichMasksAreRequired)
{
    const std::wstring withoutMasks =
        L"<entity name=\"F\" id=\"-1\" defid=\"2\" maxorderid=\"0\" creationdate=\"\" modificationdate=\"\"/>";
    const std::wstring withCategories = L"<entity name=\"F\" id=\"-1\" defid=\"2\" maxorderid=\"0\" creationdate=\"\" "
                                        L"modificationdate=\"\" cats_mask=\"11\"/>";
    // Version 0105 does without both masks, 0200 requires cats_mask, and from 0201 on
    // default_cats_mask has to be there too. The same text is therefore accepted under 0200 and
    // refused under 0201.
    const struct {
        const char* version;
        const std::wstring& xml;
        bool accepted;
    } cases[] = {
        {"0105", withoutMasks, true},
        {"0200", withoutMasks, false},
        {"0200", withCategories, true},
        {"0201", withCategories, false},
        {"0400", withCategories, false},
    };
    for (const auto& c : cases) {
        database.setFileVersion(c.version);
        Entity entity;
        EXPECT_EQ(c.accepted, entity.fromXML(zrplatform::XMLNode::parseString(c.xml))) << c.version;
    }
    database.setFileVersion("0105");
    // Under the older version a mask that is present is not read at all, so the entity's mask
    // stays empty and not "11".
    EXPECT_EQ(L"", read(withCategories).cats_mask.getMask());
}

TEST_F(EntityTest, ReadingKeepsTheFirstOfTwoFieldsAndRaisesTheCounter)
{
    const Entity form = read(
        L"<entity name=\"F\" id=\"-1\" defid=\"2\" maxorderid=\"1\" creationdate=\"\" modificationdate=\"\" "
        L"cats_mask=\"\" default_cats_mask=\"\">"
        L"<field name=\"first\" orderid=\"4\" type=\"1\" rep=\"2\" style=\"0\" taborder=\"0\" pos_left=\"0\" "
        L"pos_top=\"0\" pos_right=\"0\" pos_bottom=\"0\"><value_collection max_id=\"1\"/><field_value/></field>"
        L"<field name=\"second\" orderid=\"4\" type=\"1\" rep=\"2\" style=\"0\" taborder=\"1\" pos_left=\"0\" "
        L"pos_top=\"0\" pos_right=\"0\" pos_bottom=\"0\"><value_collection max_id=\"1\"/><field_value/></field>"
        L"</entity>");
    // Both fields claim order id 4 and the first one read stays. The stored counter of 1 is too
    // low for it and is raised to 5, otherwise a field added later could be given an id already in
    // use.
    ASSERT_EQ(1u, form.fields.size());
    EXPECT_EQ(L"first", form.fields.at(4).name());
    EXPECT_EQ(5, form.maxorderid);
}

TEST_F(EntityTest, FieldsStoredOutOfOrderAreListedAndWrittenByOrderId)
{
    const auto field = [](const wchar_t* name, int orderId) {
        return L"<field name=\"" + std::wstring(name) + L"\" orderid=\"" + std::to_wstring(orderId)
            + L"\" type=\"1\" rep=\"2\" style=\"0\" taborder=\"0\" pos_left=\"0\" pos_top=\"0\" pos_right=\"0\" "
              L"pos_bottom=\"0\"><value_collection max_id=\"1\"/><field_value/></field>";
    };
    // The ids arrive as 7, 2, 5 and a second 2. Listed by id, the names give b, e, g, and the
    // duplicate is gone both from the list and from what is written.
    const Entity form = read(L"<entity name=\"F\" id=\"-1\" defid=\"2\" maxorderid=\"8\" creationdate=\"\" "
                             L"modificationdate=\"\" cats_mask=\"\" default_cats_mask=\"\">"
                             + field(L"g", 7) + field(L"b", 2) + field(L"e", 5) + field(L"again", 2) + L"</entity>");
    std::wstring listed;
    for (const auto& [orderId, stored] : form.fields)
        listed += stored.name();
    EXPECT_EQ(L"beg", listed);

    zrplatform::XMLNode element;
    form.toXML(element);
    const std::wstring written = zrcommon::xmlToString(element);
    EXPECT_LT(written.find(L"name=\"b\""), written.find(L"name=\"e\""));
    EXPECT_LT(written.find(L"name=\"e\""), written.find(L"name=\"g\""));
    EXPECT_EQ(std::wstring::npos, written.find(L"again"));
}

TEST_F(EntityTest, OlderSingleFileForm)
{
    // The older form keeps a field's value as the text of the field element and has no masks. The
    // version has to be set first, since reading depends on it.
    database.setFileVersion("0100");
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("old.fwk");
    auto readBack = [&](const std::wstring& stored) {
        {
            zrplatform::CFile file;
            file.Open(path, zrplatform::CFile::modeCreate | zrplatform::CFile::modeWrite);
            zrcrypt::ZRArchive archive(&file, zrplatform::CArchive::store);
            archive.setPassword(L"old");
            archive << stored;
            // The archive is closed and the file leaves its block before the same path is opened
            // for reading, so all the bytes have been written by then.
            archive.Close();
        }
        zrplatform::CFile file;
        file.Open(path, zrplatform::CFile::modeRead);
        zrcrypt::ZRArchive archive(&file, zrplatform::CArchive::load);
        archive.setPassword(L"old");
        Entity entity;
        entity.serializeArchive(archive);
        return entity;
    };
    const Entity old = readBack(
        L"<entity name=\"Old\" id=\"-1\" defid=\"3\" maxorderid=\"1\" creationdate=\"\" "
        L"modificationdate=\"\"><field name=\"Note\" orderid=\"0\" type=\"1\" rep=\"2\" style=\"1\" "
        L"taborder=\"0\" pos_left=\"1\" pos_top=\"2\" pos_right=\"3\" pos_bottom=\"4\">hello ü</field></entity>");
    EXPECT_EQ(L"Old", old.name);
    EXPECT_EQ(3, old.defid);
    EXPECT_EQ(L"hello ü", old.getFieldByOrderId(0).value);
    EXPECT_EQ((RECT{1, 2, 3, 4}), old.getFieldByOrderId(0).pos());

    // The first text is not XML at all. The second parses but lacks required attributes. Each
    // failure has its own message, and the line break at its end belongs to the text.
    const struct {
        std::wstring stored;
        const wchar_t* message;
    } refused[] = {
        {L"<entity", L"Failed to parse field xml\n"},
        {L"<entity id=\"1\"/>", L"Failed to parse field from xml\n"},
    };
    for (const auto& c : refused) {
        try {
            readBack(c.stored);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the other case still runs.
            ADD_FAILURE() << "accepted";
        } catch (const zrcommon::ZRException& e) {
            EXPECT_EQ(c.message, e.message);
        }
    }
}

TEST_F(EntityTest, AddFieldHandsOutOrderIdsAndTabOrders)
{
    Entity form(L"F");
    // Order ids run through all kinds of field, 0 to 3. Tab orders are given only to fields of the
    // entry kind: the label and the file field get -1, and the date gets 1, next after the name's
    // 0.
    const Field label = form.addField(L"Title", TYPE_TEXT, REP_LABEL, 0, {}, false);
    const Field name = form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, 0, {}, false);
    const Field file = form.addField(L"Files", TYPE_FILE, REP_FILE, 0, {}, false);
    const Field date = form.addField(L"Date", TYPE_DATE, REP_DATETIME, 0, {}, false);
    EXPECT_EQ(0, label.orderid());
    EXPECT_EQ(-1, label.taborder());
    EXPECT_EQ(1, name.orderid());
    EXPECT_EQ(0, name.taborder());
    EXPECT_EQ(-1, file.taborder());
    EXPECT_EQ(3, date.orderid());
    EXPECT_EQ(1, date.taborder());
    // Removing the field with the highest id does not free the id: the next field gets 4 and not 3
    // again, so an id never comes to mean a different field.
    form.removeFields({date});
    EXPECT_EQ(4, form.addField(L"Again", TYPE_TEXT, REP_EDITBOX, 0, {}, false).orderid());

    // The last argument true makes it a field of the item alone. Such fields live in their own map
    // with their own counter, so this one starts at 0 although the form has a field 0 too.
    const Field own = form.addField(L"scan.png", TYPE_FILE, REP_FILE, 0, {}, true);
    EXPECT_EQ(0, own.orderid());
    EXPECT_EQ(1, form.userfield_maxorderid);
    EXPECT_EQ(1u, form.userfields.size());
    EXPECT_EQ(1, form.countUserFieldsOfType(TYPE_FILE));

    EXPECT_EQ(L"Name", form.getFieldByTabOrder(0)->name());
    // A tab order that no field has gives a pointer to an empty field with order id -1, and not
    // null, so callers have to look at the id.
    const Field* missing = form.getFieldByTabOrder(42);
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(-1, missing->orderid());
    EXPECT_EQ(L"", missing->name());
}

TEST_F(EntityTest, TabOrderAtTheTopOfTheRangeIsNotPassed)
{
    Entity form(L"F");
    Field stored = form.addField(L"A", TYPE_TEXT, REP_EDITBOX, 0, {}, false);
    // The next tab order is normally the highest plus one, which would overflow here. The new
    // field gets INT_MAX as well, so two fields may share a tab order at the limit.
    stored.setTabOrder(INT_MAX); // as a stored document may hold it
    form.updateField(stored);
    EXPECT_EQ(INT_MAX, form.addField(L"B", TYPE_TEXT, REP_EDITBOX, 0, {}, false).taborder());
}

TEST_F(EntityTest, FieldListChangesAreAllOrNothing)
{
    Entity form(L"F");
    const Field a = form.addField(L"A", TYPE_TEXT, REP_EDITBOX, 0, {}, false);
    Field b = form.addField(L"B", TYPE_TEXT, REP_EDITBOX, 0, {}, false);
    Field absent = b;
    absent.setOrderId(9);

    // Two valid entries and one with an id the form does not have. The unknown id refuses the
    // whole map, and the name checked after the exception proves that the valid rename was not
    // applied either.
    Entity::FieldMap changes{{a.orderid(), a}, {b.orderid(), b}, {9, absent}};
    changes.at(a.orderid()).setName(L"renamed");
    try {
        form.setFields(changes);
        FAIL() << "no exception";
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"Entity::setFields: list of fields is invalid!", e.message);
    }
    EXPECT_EQ(L"A", form.fields.at(a.orderid()).name());

    // The valid field comes first in the list and is still there afterwards, so all the ids are
    // looked up before anything is removed.
    EXPECT_THROW(form.removeFields({a, absent}), std::out_of_range);
    EXPECT_EQ(2u, form.fields.size());
    form.removeFields({a, b});
    EXPECT_TRUE(form.fields.empty());
}

TEST_F(EntityTest, CategoriesAndComparison)
{
    Entity a(L"F");
    a.cats_mask = zrcommon::ZRBitMask(std::wstring(L"101"));
    // The rightmost digit is the first category. 101 holds the first and third, 11100 takes away
    // the third to fifth, and 1 is left. Categories the entity does not have are ignored, and
    // leading zeros are not kept.
    a.removeCategories(zrcommon::ZRBitMask(std::wstring(L"11100")));
    EXPECT_EQ(L"1", a.cats_mask.getMask());
    a.addCategories(zrcommon::ZRBitMask(std::wstring(L"1000")));
    EXPECT_EQ(L"1001", a.cats_mask.getMask());

    Entity b = a;
    // Neither the id nor the creation date counts in a comparison, so a stored copy equals its
    // source. The masks do count, as the change of the default mask shows.
    b.id = 99;
    b.setCreationDate(makeSystemTime(2020, 1, 1));
    EXPECT_TRUE(a == b);
    b.default_cats_mask = zrcommon::ZRBitMask(std::wstring(L"1"));
    EXPECT_TRUE(a != b);
}

TEST_F(EntityTest, MatchesCategoriesAndFields)
{
    Entity item(L"F");
    Field name = item.addField(L"Name", TYPE_TEXT, REP_EDITBOX, 0, {}, false);
    name.value = L"Ann";
    item.updateField(name);
    SearchData anyText(0, L"", false, false);
    SearchData ann(0, L"ann", false, false);
    SearchData bob(0, L"bob", false, false);
    SearchData inCategory2 = ann;
    // Selects the second category. The item matches once its mask 11 shares that bit with the
    // criteria.
    inCategory2.cats_mask = zrcommon::ZRBitMask(std::wstring(L"10"));

    EXPECT_TRUE(item.matches(ann, false));
    EXPECT_FALSE(item.matches(bob, false));
    EXPECT_FALSE(item.matches(inCategory2, false)); // the item has no category
    // With the second argument true, an item without a category also passes a search by category.
    // It gives nothing to an item that has categories while the criteria select none, as the later
    // check shows.
    EXPECT_TRUE(item.matches(inCategory2, true));
    item.cats_mask = zrcommon::ZRBitMask(std::wstring(L"11"));
    EXPECT_TRUE(item.matches(inCategory2, false));
    EXPECT_FALSE(item.matches(ann, true)); // filed, but the criteria select no category
    // An empty search text still needs a field to look at, so an entity without fields does not
    // match.
    EXPECT_FALSE(Entity(L"empty").matches(anyText, true));
}

// Once an item's caches are built, an edit through setValue sorts and shows links by its new text.
TEST_F(EntityTest, SetValueRefreshesTheBuiltCaches)
{
    Entity item(L"F");
    Field number = item.addField(L"Number", TYPE_INTEGER, REP_EDITBOX, 0, {}, false);
    number.value = L"10";
    item.updateField(number);
    Field text = item.addField(L"Mail", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, {}, false);
    text.value = L"ann@example.org";
    item.updateField(text);
    item.refreshCaches(true);
    // Copied from the field as it was before the caches were built, so it brings no cached number
    // of the item with it.
    Field five = number;
    five.value = L"5";
    // 10 is not less than 5 as a number, though it would be as text. This confirms that the cached
    // number is in use before the edit changes it.
    ASSERT_FALSE(item.fields.at(number.orderid()).lessThan(five));
    ASSERT_EQ(L"ann@example.org", item.getTextSegments().front().text);

    // As an edit does: on copies of the fields, assigned back to the item.
    Entity::FieldMap edited = item.fields;
    edited.at(number.orderid()).setValue(L"2", false);
    edited.at(text.orderid()).setValue(L"see www.example.org", false);
    // The edited copies carry their renewed caches into the item, so no refreshCaches is needed
    // before the order and the links are checked.
    item.setFields(edited);

    EXPECT_TRUE(item.fields.at(number.orderid()).lessThan(five));
    std::list<std::wstring> links;
    for (const zrcommon::TextSegment& segment : item.getTextSegments())
        if (segment.isLink)
            links.push_back(segment.text);
    EXPECT_EQ(std::list<std::wstring>{L"www.example.org"}, links);
}

// A combo box shows the links of the entry it chooses, not of the id it stores.
TEST_F(EntityTest, AComboBoxShowsTheLinksOfItsEntry)
{
    // The first entry must give exactly its one link and the second none, so both a missing link
    // and one made up from the stored id would be noticed.
    for (const auto& [entry, links] : {std::pair{L"see www.example.org", std::list<std::wstring>{L"www.example.org"}},
                                       std::pair{L"plain", std::list<std::wstring>{}}}) {
        Entity item(L"F");
        Field choice = item.addField(L"Choice", TYPE_TEXT, REP_COMBOBOX, STYLE_DESCRIPTION, {}, false);
        ASSERT_TRUE(choice.editValueCollection().addValue(entry, TYPE_TEXT));
        // The entry just added has the highest id of the collection, and that id, written as text,
        // is what the field stores as its choice.
        choice.value = std::to_wstring(choice.value_collection().max_id);
        item.updateField(choice);
        item.refreshCaches(true);
        std::list<std::wstring> shown;
        for (const zrcommon::TextSegment& segment : item.getTextSegments())
            if (segment.isLink)
                shown.push_back(segment.text);
        EXPECT_EQ(links, shown) << entry;
    }
}

TEST_F(EntityTest, DescriptionSegmentsLinksAndHtml)
{
    Entity item(L"F");
    addFilledField(item, L"Empty", TYPE_TEXT, STYLE_DESCRIPTION, L"");
    addFilledField(item, L"Mail", TYPE_TEXT, STYLE_DESCRIPTION, L"ann@example.org\r\nor bob@example.org");
    addFilledField(item, L"Hidden", TYPE_TEXT, 0, L"www.example.org");
    // Only fields with STYLE_DESCRIPTION take part, so Hidden is missing. The empty field leaves
    // no gap, and the line break between the addresses becomes a single space.
    EXPECT_EQ(L"ann@example.org or bob@example.org", item.getDescription());

    EXPECT_TRUE(item.getTextSegments().empty()); // no field cache built yet
    item.setFields(item.fields);
    item.refreshCaches(true);
    const std::list<zrcommon::TextSegment> segments = item.getTextSegments();
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(L"ann@example.org", segments.front().text);
    EXPECT_TRUE(segments.front().isLink);
    // The segments end with a separating space after the last field, which getDescription does not
    // have. Code that compares the two has to allow for it.
    EXPECT_EQ(L" ", segments.back().text);

    std::list<std::wstring> links;
    // With true the links come from the description fields, here two and in field order. The call
    // with false reaches Hidden, which does not have that style.
    item.collectLinks(links, 2, true);
    EXPECT_EQ((std::list<std::wstring>{L"ann@example.org", L"bob@example.org"}), links);
    item.collectLinks(links, 1, false);
    EXPECT_EQ(L"www.example.org", links.back());

    Entity html(L"F");
    Field field = html.addField(L"A<b>", TYPE_TEXT, REP_EDITBOX, 0, {}, false);
    field.value = L"x & y";
    html.updateField(field);
    // A label adds nothing to the HTML. The names and values of the other fields are escaped, so a
    // name such as A<b> cannot open a tag.
    html.addField(L"Title", TYPE_TEXT, REP_LABEL, 0, {}, false);
    EXPECT_EQ(L"<p style=\"font-family:tahoma,arial;font-size:8pt;margin-top:0px;margin-bottom:2px\">"
              L"<b>A&lt;b&gt;</b><br/>x &amp; y</p>",
              html.toHtml());
}

// What a list's cell asks for is the start of the whole: line breaks closed up, links kept as links, the
// cut anywhere (within a link, between CR and LF, at a field's end).
TEST_F(EntityTest, TheStartOfADescriptionIsTheStartOfTheWhole)
{
    Entity item(L"F");
    addFilledField(item, L"Note", TYPE_TEXT, STYLE_DESCRIPTION,
                   L"a\r\nb\r\n\r\nsee www.example.org\r\nor ann@example.org\r");
    addFilledField(item, L"Plain", TYPE_TEXT, STYLE_DESCRIPTION, L"\r\nplain\r\n");
    addFilledField(item, L"Number", TYPE_INTEGER, STYLE_DESCRIPTION, L"12");
    item.setFields(item.fields);
    item.refreshCaches(true);

    const std::wstring description = item.getDescription();
    const std::list<zrcommon::TextSegment> segments = item.getTextSegments();
    std::wstring joined;
    for (const zrcommon::TextSegment& segment : segments)
        joined += segment.text;
    // A CR LF pair becomes one space, but the single CR at the end of Note stays. The two spaces
    // before "plain" are the separator between the fields and that field's own leading line break.
    ASSERT_EQ(L"a b  see www.example.org or ann@example.org\r  plain  12", description);
    // Runs one past the end of the description, so the limits also cover the space that ends the
    // segments, and a limit longer than the description simply gives all of it.
    for (size_t cut = 0; cut <= description.size() + 1; ++cut) {
        EXPECT_EQ(description.substr(0, cut), item.getDescription(cut)) << cut;
        size_t at = 0;
        std::wstring shown;
        for (const zrcommon::TextSegment& segment : item.getTextSegments(cut)) {
            EXPECT_EQ(joined.substr(at, segment.text.size()), segment.text) << cut;
            // Looks at the uncut text, so a link shortened to a letter or two is still expected to
            // be a link. At a cut of 10 the last segment is just "w" and must be marked as one.
            const bool link = joined.substr(at, 3) == L"www" || joined.substr(at, 3) == L"ann";
            EXPECT_EQ(link, segment.isLink) << cut << " at " << at;
            at += segment.text.size();
            shown += segment.text;
        }
        EXPECT_EQ(joined.substr(0, cut), shown);
        for (const auto& [orderId, field] : item.fields)
            EXPECT_EQ(field.getDisplayText().substr(0, cut), field.getDisplayText(cut)) << cut;
    }
}

TEST_F(EntityTest, ItemHelpers)
{
    Entity item = everyKindOfField();
    // The 99 already in the list must be gone afterwards: getImageIds replaces the content of the
    // list and does not add to it.
    std::list<int> images{99};
    item.getImageIds(images);
    EXPECT_EQ(std::list<int>{5}, images);
    EXPECT_TRUE(item.fieldIsEmpty(0));
    EXPECT_FALSE(item.fieldIsEmpty(1));
    // The counter is one past the highest order id, so no field has this id. That throws and is
    // not reported as an empty field.
    EXPECT_THROW(item.fieldIsEmpty(item.maxorderid), zrcommon::ZRException);

    // A free name comes back unchanged. A taken one gets the first free number before its
    // extension, and a number already at its end is replaced, so scan7 turns into scan1 and not
    // scan71.
    EXPECT_EQ(L"photo.jpg", item.makeUniqueUserFieldName(L"photo.jpg"));
    item.addField(L"photo.jpg", TYPE_FILE, REP_FILE, 0, {}, true);
    EXPECT_EQ(L"photo1.jpg", item.makeUniqueUserFieldName(L"photo.jpg"));
    item.addField(L"photo1.jpg", TYPE_FILE, REP_FILE, 0, {}, true);
    EXPECT_EQ(L"photo2.jpg", item.makeUniqueUserFieldName(L"photo.jpg"));
    item.addField(L"scan7", TYPE_FILE, REP_FILE, 0, {}, true);
    EXPECT_EQ(L"scan1", item.makeUniqueUserFieldName(L"scan7"));
}

TEST_F(EntityTest, KeepMaxIntegerValues)
{
    Entity highest(L"F");
    highest.defid = 3;
    Field number = highest.addField(L"No", TYPE_INTEGER, REP_EDITBOX, 0, {}, false);
    number.value = L"4";
    highest.updateField(number);
    Entity item = highest;
    number.value = L"9";
    item.updateField(number);
    // Raises each integer value to the larger of the two, here from 4 to 9, which is how the
    // highest number used so far is gathered from item after item.
    highest.keepMaxIntegerValues(item);
    EXPECT_EQ(L"9", highest.fields.at(0).value);
    // The item now belongs to another form, so its 20 must not count although the field has the
    // same order id.
    item.defid = 4;
    number.value = L"20";
    item.updateField(number);
    highest.keepMaxIntegerValues(item);
    EXPECT_EQ(L"9", highest.fields.at(0).value);
}

TEST_F(EntityTest, InitializeNewItem)
{
    Entity form(L"F");
    auto add = [&](int type, int rep, int style) { return form.addField(L"f", type, rep, style, {}, false).orderid(); };
    const int counter = add(TYPE_INTEGER, REP_EDITBOX, STYLE_INITIALIZE);
    const int date = add(TYPE_DATE, REP_DATETIME, STYLE_INITIALIZE);
    const int dateTime = add(TYPE_DATETIME, REP_EDITBOX, STYLE_INITIALIZE);
    const int comboDate = add(TYPE_DATE, REP_COMBOBOX, STYLE_INITIALIZE);
    const int plainDate = add(TYPE_DATE, REP_DATETIME, 0);
    const int filledDate = add(TYPE_DATE, REP_DATETIME, STYLE_INITIALIZE);
    Field filled = form.fields.at(filledDate);
    filled.value = L"31189531&377421824";
    form.updateField(filled);

    services.settings.init_integer_fields = true;
    services.settings.init_date_fields = true;
    // The new value is one more than the highest so far, but at least 1: empty, 0 and -5 all give
    // 1, and 41 gives 42. At the largest integer the value stays, because adding one would
    // overflow.
    const struct {
        std::wstring highest;
        std::wstring first;
    } counters[] = {{L"", L"1"}, {L"0", L"1"}, {L"41", L"42"}, {L"-5", L"1"}, {L"2147483647", L"2147483647"}};
    for (const auto& c : counters) {
        Entity highest = form;
        highest.fields.at(counter).value = c.highest;
        Entity item = form;
        Entity::initializeNew(item, false, highest);
        EXPECT_EQ(c.first, item.fields.at(counter).value) << c.highest;
    }

    Entity item = form;
    // Only empty date fields with STYLE_INITIALIZE that are not combo boxes receive the current
    // date. A value the form already holds is kept, and a field without the style stays empty.
    Entity::initializeNew(item, false, Entity::getEmptyEntity());
    EXPECT_EQ(L"2026-3-5", item.fields.at(date).getValue());
    EXPECT_EQ(L"2026-3-5 07:04", item.fields.at(dateTime).getValue());
    EXPECT_EQ(L"", item.fields.at(comboDate).value);
    EXPECT_EQ(L"", item.fields.at(plainDate).value);
    EXPECT_EQ(L"31189531&377421824", item.fields.at(filledDate).value);
    EXPECT_EQ(timeText(makeSystemTime(2026, 3, 5, 7, 4)), timeText(item.getCreationDate()));

    // With both settings off, the style alone fills nothing, neither the counter nor the date.
    services.settings.init_integer_fields = false;
    services.settings.init_date_fields = false;
    Entity untouched = form;
    Entity::initializeNew(untouched, false, Entity::getEmptyEntity());
    EXPECT_EQ(L"", untouched.fields.at(counter).value);
    EXPECT_EQ(L"", untouched.fields.at(date).value);

    Entity definition = form;
    services.settings.init_date_fields = true;
    // The second argument true stands for a form and not an item. Its dates stay empty even with
    // the setting on, as a date filled in here would pass into every item made from it. Both time
    // stamps are set and start out equal.
    Entity::initializeNew(definition, true, Entity::getEmptyEntity());
    EXPECT_EQ(L"", definition.fields.at(date).value);
    EXPECT_EQ(definition.creationdate, definition.modificationdate);
    EXPECT_FALSE(definition.creationdate.empty());
}

TEST_F(EntityTest, AnItemIsDueFromTheEarliestOfItsAlarms)
{
    const SYSTEMTIME dueTime = makeSystemTime(2026, 3, 16, 8, 0);
    const SYSTEMTIME laterTime = makeSystemTime(2026, 3, 18, 8, 0);
    Alarm due(dueTime, 0, 0, true);
    Alarm later(laterTime, 0, 0, true);
    Alarm off(dueTime, 0, 0, false);
    auto makeItem = [](const std::vector<std::wstring>& alarms) {
        dataengine::Entity item(L"Task");
        for (size_t i = 0; i < alarms.size(); ++i)
            item.addField(L"Alarm", dataengine::TYPE_ALARM, dataengine::REP_ALARM, 0, {}, false);
        size_t next = 0;
        // The map runs in order id order and there is one field for each text, so the first text
        // goes to the first field and next never passes the end of the list.
        for (auto& [orderId, field] : item.fields)
            field.value = alarms[next++];
        return item.getAlarmDueTicks();
    };
    const std::uint64_t dueTicks = zrcommon::getSystemTimeTicks(dueTime);
    EXPECT_EQ(dueTicks, makeItem({due.toString(), due.toString()}));
    // The switched-off alarm has the earlier time but does not count, so the later, active one
    // decides.
    EXPECT_EQ(zrcommon::getSystemTimeTicks(laterTime), makeItem({later.toString(), off.toString()}));
    // The earliest alarm comes last here, behind a value that cannot be read. Neither the position
    // nor the unreadable value may end the search early.
    EXPECT_EQ(dueTicks, makeItem({L"garbage", later.toString(), due.toString()}));
    // Without a readable, active alarm there is no time at all. An empty optional says so, where a
    // zero would look like an alarm long overdue.
    EXPECT_EQ(std::nullopt, makeItem({L"garbage", L"", off.toString()}));
}

} // namespace
