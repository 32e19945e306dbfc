/*
 * Pins how a filled-in form is written as XML, stored as an encrypted row and read back, and how
 * it follows its form afterwards. Tests build an item from the fixture's form, send it through a
 * document, a single row or a whole database file, and compare the outcome. The item owns its
 * values, while names and layout come from the form its defid points to; if that form is missing,
 * the stored element is kept and written back. The last tests cover the set of items: lookups,
 * category counts and save marks. Reading depends on the file version in scope, so that is set
 * first.
 */
#include "common/UTF8Conversion.h"
#include "dataengine/UserEntity.h"

#include "RecordTestDatabase.h"
#include "TestServices.h"
#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "common/ZRLog.h"
#include "dataengine/DBSerializator.h"
#include "tests/support/TemporaryFolder.h"
#include "zrdb/ZR_SQLT3_Connection.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/ValueParsing.h"
#include "zrdb/ZRMaxIDDataSet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace dataengine;
using enginetest::makeSystemTime;
using enginetest::readTestData;

namespace {

// The form is filed under this number and items carry it in defid. Tests use 98 and 99 for forms
// that do not exist.
const int kFormId = 12;

class UserEntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock keeps results that depend on the current time the same in every run.
        clock.setLocal(makeSystemTime(2026, 3, 5, 7, 4));
        Entity form;
        ASSERT_TRUE(form.fromXML(zrplatform::XMLNode::parseString(readTestData("form_every_field.xml"))));
        database.definitions[kFormId] = form;
    }

    // Hands out the filed definition itself, not a copy: a test that changes it changes what items
    // read afterwards take over.
    Entity& form() { return database.definitions[kFormId]; }

    // An item of the form with every kind of field, its values those of the form, and one user field.
    UserEntity filledItem()
    {
        UserEntity item;
        item.defid = kFormId;
        // The defid has to be set before this call, which compares it with that of the definition.
        // The new item has no values of its own yet, so it starts with those of the form.
        item.updateFromDefinition(form(), true);
        item.id = 7;
        item.setCreationDate(makeSystemTime(2025, 12, 24, 18, 30));
        item.setModificationDate(makeSystemTime(2026, 3, 5, 7, 4));
        item.cats_mask = zrcommon::ZRBitMask(std::wstring(L"10010"));
        Field dropped = item.addField(L"scan.pdf", TYPE_FILE, REP_FILE, 0, RECT{5, 6, 105, 30}, true);
        dropped.value = L"ABCD";
        // The value was set on a local copy of the field, so the copy has to be put back under its
        // order id or the item would keep an empty one.
        item.userfields[dropped.orderid()] = dropped;
        return item;
    }

    static std::wstring documentOf(const UserEntity& item)
    {
        zrplatform::XMLNode element;
        item.toXML(element);
        return zrcommon::xmlToString(element);
    }

    static UserEntity read(const std::wstring& xml)
    {
        UserEntity item;
        // A refusal becomes an exception, so a test can use the result directly. It is a
        // runtime_error, distinct from the ZRException that fromXML itself throws on a malformed
        // mask.
        if (!item.fromXML(zrplatform::XMLNode::parseString(xml)))
            throw std::runtime_error("refused");
        return item;
    }

    enginetest::RecordTestDatabase database;
    enginetest::FixedClock clock;
    test::TestServices services;
};

TEST_F(UserEntityTest, StoredFormOfAnItemWithEveryKindOfField)
{
    // The whole text is compared, so a change in attribute order, escaping or number format fails
    // here even if the item would still read back.
    EXPECT_EQ(readTestData("item_every_field.xml"), documentOf(filledItem()));
}

TEST_F(UserEntityTest, StoredRowReadsBackWithNameAndLayoutFromTheForm)
{
    UserEntity item = filledItem();
    std::wstring query;
    // The content travels as a bound parameter and is not part of the statement; an item not yet
    // placed in a data set has sql_id 0.
    EXPECT_EQ(1, item.getUpdateQuery(query, true, false));
    EXPECT_EQ(L"INSERT INTO t1(data,sql_id) VALUES(?,0);", query);

    // The form changes after the item was built and before it is loaded. The new name and
    // rectangle can therefore only have come from the form, not from the row.
    form().name = L"Renamed form";
    form().fields.at(1).setRect(RECT{1, 2, 3, 4});
    const UserEntity loaded = enginetest::storeAndLoad(item);
    EXPECT_EQ(7, loaded.id);
    EXPECT_EQ(kFormId, loaded.defid);
    EXPECT_EQ(item.creationdate, loaded.creationdate);
    EXPECT_EQ(item.modificationdate, loaded.modificationdate);
    EXPECT_EQ(L"10010", loaded.cats_mask.getMask());
    EXPECT_EQ(L"Renamed form", loaded.name);
    EXPECT_EQ((RECT{1, 2, 3, 4}), loaded.fields.at(1).pos());
    ASSERT_EQ(item.fields.size(), loaded.fields.size());
    for (const auto& [orderId, field] : item.fields)
        EXPECT_EQ(field.value, loaded.fields.at(orderId).value) << field.name();
    EXPECT_EQ(item.userfields, loaded.userfields);
    EXPECT_EQ(1, loaded.userfield_maxorderid);
    EXPECT_FALSE(loaded.isOrphaned());
}

TEST_F(UserEntityTest, LargeValueReadsBackAsStored)
{
    UserEntity item = filledItem();
    std::wstring value;
    // The 17-character line is appended whole, so the loop ends at 117648 lines, or 2000016
    // characters. It holds what a writer must escape, characters of two and three bytes in UTF-8,
    // and a carriage return, which an XML parser turns into a line feed unless it was written as a
    // reference.
    while (value.size() < 2000000)
        value += L"Line & <tag> \u00e9\u4e2d\r\n";
    item.fields.at(1).value = value; // the form's "Name", a text in an edit box
    const UserEntity loaded = enginetest::storeAndLoad(item);
    EXPECT_EQ(value, loaded.fields.at(1).value);
}

TEST_F(UserEntityTest, ReadingRules)
{
    // The start tag is left open, so that each case can add attributes and then children or a
    // closing slash.
    const std::wstring head = L"<entity id=\"3\" defid=\"12\" creationdate=\"\" modificationdate=\"\" cats_mask=\"1\"";
    const std::wstring userField =
        L"<userfields><userfield name=\"u\" orderid=\"4\" type=\"1\" rep=\"2\" style=\"0\" taborder=\"0\" "
        L"pos_left=\"0\" pos_top=\"0\" pos_right=\"0\" pos_bottom=\"0\"><value_collection max_id=\"1\"/>"
        L"<field_value>x</field_value></userfield></userfields>";
    // User fields need the counter attribute, but an item without them may omit it. The mask is
    // required at 0400 and optional at 0105. A date may be empty, yet its attribute must be
    // present, and an id that is not a number is refused.
    const struct {
        const char* version;
        std::wstring xml;
        bool accepted;
    } cases[] = {
        {"0400", head + L">" + userField + L"</entity>", false},                            // no counter
        {"0400", head + L" userfield_maxorderid=\"2\">" + userField + L"</entity>", true},
        {"0400", head + L"/>", true},                                                       // neither
        {"0400", L"<entity id=\"3\" defid=\"12\" creationdate=\"\" modificationdate=\"\"/>", false}, // no mask
        {"0105", L"<entity id=\"3\" defid=\"12\" creationdate=\"\" modificationdate=\"\"/>", true},
        {"0400", L"<entity id=\"x\" defid=\"12\" creationdate=\"\" modificationdate=\"\" cats_mask=\"\"/>", false},
        {"0400", L"<entity id=\"3\" defid=\"12\" modificationdate=\"\" cats_mask=\"\"/>", false},
    };
    for (const auto& c : cases) {
        // The reader takes the version from the header in scope, so it has to be set before each
        // parse; the same text is refused at 0400 and accepted at 0105.
        database.setFileVersion(c.version);
        UserEntity item;
        EXPECT_EQ(c.accepted, item.fromXML(zrplatform::XMLNode::parseString(c.xml))) << zrcommon::toUTF8(c.xml);
    }
    database.setFileVersion("0105");
    EXPECT_EQ(L"", read(head + L"/>").cats_mask.getMask()) << "the mask is ignored below version 2";
    database.setFileVersion("0400");
    // A user field above the stored counter raises it, so the next user field gets a free order id.
    UserEntity item = read(head + L" userfield_maxorderid=\"2\">" + userField + L"</entity>");
    // The counter is the next free order id. Field 4 lies above the stored 2, so it becomes 4 + 1
    // = 5, and addField then hands out that 5.
    EXPECT_EQ(5, item.userfield_maxorderid);
    EXPECT_EQ(5, item.addField(L"next", TYPE_TEXT, REP_EDITBOX, 0, RECT{}, true).orderid());
    EXPECT_EQ(2u, item.userfields.size());
    // A digit other than 0 or 1 in the mask throws, whereas the refused cases in the table return
    // false.
    EXPECT_THROW(read(L"<entity id=\"3\" defid=\"12\" creationdate=\"\" modificationdate=\"\" cats_mask=\"12\"/>"),
                 zrcommon::ZRException);
}

TEST_F(UserEntityTest, FirstOfTwoFieldsWithOneOrderIdWins)
{
    const UserEntity item = read(L"<entity id=\"3\" defid=\"12\" creationdate=\"\" modificationdate=\"\" cats_mask=\"\">"
                                 L"<field name=\"a\" orderid=\"1\" type=\"1\" rep=\"2\"><field_value>first</field_value></field>"
                                 L"<field name=\"b\" orderid=\"1\" type=\"1\" rep=\"2\"><field_value>second</field_value></field>"
                                 L"</entity>");
    // The duplicate is passed over and the item still accepted, as read would have thrown on a
    // refusal.
    EXPECT_EQ(L"first", item.fields.at(1).value);
}

// A value or a label is read without a copy of it: the element, discarded after reading, gives them up. An item
// of a missing form keeps its element as stored.
TEST_F(UserEntityTest, ReadingMovesValuesOutOfTheElementUnlessItIsKept)
{
    for (const int defid : {kFormId, 99}) {
        UserEntity original = filledItem();
        original.defid = defid;
        original.fields.at(1).value = L"Ada Lovelace";
        // Constness does not protect the content: a node refers to shared data, so what fromXML
        // moves out is also missing when seen through this variable.
        const zrplatform::XMLNode element = zrplatform::XMLNode::parseString(documentOf(original));
        UserEntity item;
        ASSERT_TRUE(item.fromXML(element));
        EXPECT_EQ(L"Ada Lovelace", item.fields.at(1).value);
        EXPECT_EQ(L"ABCD", item.userfields.begin()->second.value);
        // The child at index 1 is the field with order id 1, whose value was set above.
        const zrplatform::XMLNode field = element.getChildNodes(L"field")[1];
        EXPECT_EQ(defid == kFormId ? L"" : L"Ada Lovelace", field.getChildNode(L"field_value").getText()) << defid;
        EXPECT_EQ(defid == kFormId ? L"" : original.fields.at(1).name(), field.getAttribute(L"name")) << defid;
    }
}

TEST_F(UserEntityTest, ItemOfAMissingFormIsKeptAsReadAndWrittenBackUnchanged)
{
    UserEntity original = filledItem();
    original.defid = 99;
    // Taken before storing, as the reference for the rewritten row at the end.
    const std::wstring document = documentOf(original);
    const UserEntity loaded = enginetest::storeAndLoad(original);
    EXPECT_TRUE(loaded.isOrphaned());
    EXPECT_EQ(7, loaded.id);
    EXPECT_EQ(99, loaded.defid);
    EXPECT_EQ(original.fields.at(2).value, loaded.fields.at(2).value);

    // Written again (as a password change does) under another key: the same document.
    UserEntity rewritten;
    // The copy has to bring the kept element along, not just the fields, because an orphan is
    // written from it.
    rewritten.initialize(&loaded);
    EXPECT_TRUE(rewritten.isOrphaned());
    rewritten.setUpdated();
    auto otherKey = std::make_shared<zrdb::ZRRecordCipher>(L"new key");
    // The scope makes the new cipher current before the row is produced, so decrypting with that
    // same key proves the record was encrypted anew.
    zrdb::ZRRecordContextScope scope(otherKey);
    // The expected text is parsed and written once more, so both sides have the serializer's
    // formatting and only content can differ.
    EXPECT_EQ(zrcommon::xmlToString(zrplatform::XMLNode::parseString(document)),
              otherKey->decryptToString(enginetest::storedData(rewritten)));
}

TEST_F(UserEntityTest, ItemsOfAMissingFormAreLoggedAndTheRestOfTheDatabaseLoads)
{
    fwktest::TemporaryFolder folder;
    ASSERT_NE(nullptr, ZRLogCreate());
    ZRLogAddFile(10002, folder.path().string() + "/errors.log", 2);
    ZRLogAddCategory(10003, "WARNING");
    // The numbers link the calls: category 10003, warnings, goes to file 10002.
    ZRLogRouteCategory(10003, 10002);

    zrdb::ZR_SQLT3_Connection connection;
    connection.createDatabase(folder.wide("db.fwk"), DBSerializator::getSchemaSQL());
    connection.initializeArchive(L"pw");
    // Loading looks forms up through this function. The fixture knows form 12 but not 99, which
    // makes item 41 an orphan.
    attachDatabase(connection, database.header, database.properties,
                   [this](int defid) { return database.findEntityDef(defid); });
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    UserDataSet items;
    items.initialize(&counters);
    UserEntity orphan = filledItem();
    orphan.defid = 99;
    orphan.id = 41;
    items.set(&orphan);
    UserEntity kept = filledItem();
    items.set(&kept);
    connection.beginTransaction();
    // Here true writes the set; the later call with false fills an empty one from the same table.
    connection.query(items, true, L"", false);
    connection.endTransaction(true);

    UserDataSet loaded;
    loaded.initialize(&counters);
    connection.query(loaded, false, L"", true);
    connection.closeConnection();
    // The log is closed before the first assertion that could leave the test, so it cannot stay
    // open for later tests, and before its file is read.
    ZRLogDestroy();
    ASSERT_EQ(2, loaded.size());
    EXPECT_TRUE(loaded.findById(41)->isOrphaned());
    EXPECT_FALSE(loaded.findById(7)->isOrphaned());
    EXPECT_EQ(L"Contact & Co", loaded.findById(7)->name);
    // Loading an orphan must not mark it as changed, or the next save would write a record nobody
    // edited.
    EXPECT_EQ(0, loaded.countItemsToSave()) << "nothing is rewritten";
    std::ifstream log(folder.path() / "errors.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(std::string::npos,
              text.str().find("The item 41 refers to the form definition 99, which does not exist; it is kept unchanged "
                              "and not listed."))
        << text.str();
}

TEST_F(UserEntityTest, OlderFormatItems)
{
    database.setFileVersion("0200");
    // Reads a record in the older layout, where the value is the text of the field element itself
    // and not of a field_value child.
    const auto readOlder = [](const wchar_t* text) {
        const std::optional<zrplatform::XMLNode> root = parseOlderRecord(text);
        if (!root)
            throw std::runtime_error("not XML");
        UserEntity item;
        if (!item.fromXML(*root, RecordFormat::olderFile))
            throw std::runtime_error("refused");
        return item;
    };
    const UserEntity item = readOlder(L"<entity id=\"4\" defid=\"12\" creationdate=\"\" modificationdate=\"\" cats_mask=\"10\">"
                                      L"<field name=\"old\" orderid=\"1\" type=\"1\" rep=\"2\">Bo</field>"
                                      L"</entity>");
    EXPECT_EQ(L"Contact & Co", item.name);
    EXPECT_EQ(L"Bo", item.fields.at(1).value);
    // The record calls this field "old", but the form's name for order id 1 replaces it.
    EXPECT_EQ(L"Name", item.fields.at(1).name());
    EXPECT_EQ(L"10", item.cats_mask.getMask());

    UserEntity orphan = readOlder(L"<entity id=\"5\" defid=\"98\" creationdate=\"\" modificationdate=\"\" cats_mask=\"\">"
                                  L"<field name=\"kept\" orderid=\"3\" type=\"1\" rep=\"2\">Cy</field>"
                                  L"</entity>");
    EXPECT_TRUE(orphan.isOrphaned());
    // Marked new so that it is inserted, and the version raised before storing, so that the row is
    // written and read in the current layout. The value must survive this although no form
    // describes the field.
    orphan.setNew();
    database.setFileVersion("0400");
    const UserEntity converted = enginetest::storeAndLoad(orphan);
    EXPECT_TRUE(converted.isOrphaned());
    EXPECT_EQ(L"Cy", converted.fields.at(3).value);
    EXPECT_EQ(5, converted.id);
}

TEST_F(UserEntityTest, FollowingAChangedForm)
{
    UserEntity item = filledItem();
    // These values are chosen so that each type change below has a visible result.
    item.fields.at(2).value = L"17";        // Number, integer
    item.fields.at(3).value = L"3.25";     // Balance, float
    item.fields.at(4).value = L"3";         // Colour, combo box: an item id
    item.fields.at(6).value = L"31189617&10234399"; // Met, date/time with seconds the mask does not show

    Entity changed = form();
    changed.fields.at(2).setType(TYPE_TEXT);    // integer -> text
    changed.fields.at(3).setType(TYPE_INTEGER); // float -> integer
    changed.fields.at(4).setType(TYPE_INTEGER);
    changed.fields.erase(5);
    Field added = changed.addField(L"Added", TYPE_TEXT, REP_EDITBOX, 0, RECT{}, false);
    // addField returned a copy, so the default is set on the field inside the form.
    changed.fields.at(added.orderid()).value = L"default";

    UserEntity followed = item;
    // With false, values are converted to the changed types: 3.25 becomes 3 as an integer and 17
    // stays 17 as text. Field 5 disappears with its definition, and the added field arrives with
    // its default.
    followed.updateFromDefinition(changed, false);
    EXPECT_EQ(L"17", followed.fields.at(2).value);
    EXPECT_EQ(L"3", followed.fields.at(3).value);
    EXPECT_EQ(L"3", followed.fields.at(4).value) << "a combo box keeps its item id";
    EXPECT_EQ(L"31189617&10234399", followed.fields.at(6).value) << "same type: taken over verbatim";
    EXPECT_EQ(0u, followed.fields.count(5));
    EXPECT_EQ(L"default", followed.fields.at(added.orderid()).value);
    EXPECT_EQ(item.userfields, followed.userfields);
    EXPECT_EQ(item.cats_mask, followed.cats_mask);
    EXPECT_EQ(7, followed.id);

    UserEntity kept = item;
    // With true, the stored text stays as it is, even though the field is now an integer.
    kept.updateFromDefinition(changed, true);
    EXPECT_EQ(L"3.25", kept.fields.at(3).value) << "values are taken over unconverted after a load";

    changed.defid = 13;
    UserEntity other = item;
    try {
        other.updateFromDefinition(changed, false);
        ADD_FAILURE() << "accepted another form";
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(L"Updating user entity failed. Definition identifiers do not match.", e.message);
    }
    // The identifiers are compared before anything is changed, so a refused update leaves the
    // fields intact.
    EXPECT_EQ(item.fields, other.fields);
}

TEST_F(UserEntityTest, ItemsOfAFormChangeTheirFieldsApart)
{
    const UserEntity untouched = filledItem();
    // Captured before the edits, as another item of the form could otherwise change unnoticed
    // along with its reference.
    const std::wstring untouchedDocument = documentOf(untouched);
    const Entity formBefore = form();

    UserEntity changed = filledItem();
    // Fields of one form may share their definition, so each setter has to give this item its own
    // before writing. Otherwise the new name, rectangle, style or list entry would show up in the
    // form and in other items.
    Field& colour = changed.fields.at(4);
    colour.setName(L"Shade");
    colour.setRect(RECT{1, 2, 3, 4});
    colour.setStyle(colour.style() | STYLE_REQUIRED);
    colour.editValueCollection().addValue(L"Violet", TYPE_TEXT);
    changed.fields.at(1).value = L"changed";

    EXPECT_EQ(L"Shade", changed.fields.at(4).name());
    EXPECT_NE(formBefore.fields.at(4).value_collection().getDisplayText(TYPE_TEXT),
              changed.fields.at(4).value_collection().getDisplayText(TYPE_TEXT));
    EXPECT_EQ(formBefore, form()) << "the form keeps its definitions";
    EXPECT_EQ(untouchedDocument, documentOf(untouched)) << "another item of the form keeps its fields";
    EXPECT_NE(untouched.fields.at(4), changed.fields.at(4));
}

TEST_F(UserEntityTest, EmptyItemAndTableName)
{
    const UserEntity& empty = UserEntity::getEmptyUserEntity();
    EXPECT_EQ(-1, empty.id);
    EXPECT_EQ(L"", empty.name);
    // The same object is returned each time, so callers can recognise a failed lookup by comparing
    // addresses.
    EXPECT_EQ(&empty, &UserEntity::getEmptyUserEntity());
}

// Adds a set of four items to the fixture. Id 11 occurs twice, under forms 12 and 13, to test
// which one a lookup prefers.
class UserDataSetTest : public UserEntityTest {
protected:
    void SetUp() override
    {
        UserEntityTest::SetUp();
        items.initialize(&counters);
        const struct {
            int id;
            int defid;
            const wchar_t* mask;
        } rows[] = {{10, 12, L"1"}, {11, 12, L""}, {12, 13, L"110"}, {11, 13, L""}};
        for (const auto& row : rows) {
            UserEntity item;
            item.id = row.id;
            item.defid = row.defid;
            item.cats_mask = zrcommon::ZRBitMask(std::wstring(row.mask));
            // The set keeps its own copy, since the local item ends with each pass. The returned
            // sql_id is noted because ids can repeat while sql_ids identify one row.
            sqlIds.push_back(items.set(&item));
        }
    }

    // Declared before the set that is given its address, so it is destroyed after it.
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    UserDataSet items;
    std::vector<int> sqlIds;
};

TEST_F(UserDataSetTest, LookupsAndCounts)
{
    // A defid of -1 counts the items of all forms.
    EXPECT_EQ(4, items.countByDefinition(-1));
    EXPECT_EQ(2, items.countByDefinition(13));
    EXPECT_EQ(0, items.countByDefinition(14));
    // An empty mask counts the items without a category, here the two with id 11.
    EXPECT_EQ(2, items.countInCategories(zrcommon::ZRBitMask()));
    // One shared category is enough, and digits line up from the right: 11 meets both 1 and 110,
    // while 100 meets only 110.
    EXPECT_EQ(2, items.countInCategories(zrcommon::ZRBitMask(std::wstring(L"11"))));
    EXPECT_EQ(1, items.countInCategories(zrcommon::ZRBitMask(std::wstring(L"100"))));
    EXPECT_EQ(12, items.findById(11)->defid) << "the first in sql_id order";
    EXPECT_EQ(&UserEntity::getEmptyUserEntity(), items.findById(99));
    ASSERT_NE(nullptr, items.getUserEntity(sqlIds[2]));
    EXPECT_EQ(12, items.getUserEntity(sqlIds[2])->id);
    // Unlike findById, this lookup answers a miss with a null pointer, so callers have to test for
    // it.
    EXPECT_EQ(nullptr, items.getUserEntity(999));
}

TEST_F(UserDataSetTest, FindByIdFollowsStoresRemovalsAndReloads)
{
    // Looking the item up first means that a remembered position would give a stale answer after
    // the store below.
    ASSERT_EQ(10, items.findById(10)->id);
    // An item's id changed by a store.
    UserEntity renamed = *items.findById(10);
    renamed.id = 20;
    // The copy still carries its sql_id, so this replaces the row instead of adding one.
    items.set(&renamed);
    EXPECT_EQ(&UserEntity::getEmptyUserEntity(), items.findById(10));
    EXPECT_EQ(sqlIds[0], items.findById(20)->getSQLID());

    // Of two items with one id the first in sql_id order is found, also once the first is gone.
    EXPECT_EQ(sqlIds[1], items.findById(11)->getSQLID());
    items.erase(items.findById(11));
    EXPECT_EQ(sqlIds[3], items.findById(11)->getSQLID());
    UserEntity added;
    added.id = 11;
    // The new item gets a later sql_id than the remaining one with id 11, which therefore stays
    // the first.
    items.set(&added);
    EXPECT_EQ(sqlIds[3], items.findById(11)->getSQLID());

    // A load files its rows anew: the same sql_id may now hold another item.
    UserEntity reloaded = *items.findById(12);
    reloaded.id = 30;
    items.clear();
    // The set takes ownership of the loaded item and files it under the sql_id it brings, here
    // that of the former item 12.
    items.setLoaded(std::make_unique<UserEntity>(reloaded));
    EXPECT_EQ(&UserEntity::getEmptyUserEntity(), items.findById(12));
    EXPECT_EQ(sqlIds[2], items.findById(30)->getSQLID());
    EXPECT_EQ(&UserEntity::getEmptyUserEntity(), items.findById(20));
}

TEST_F(UserDataSetTest, BulkChanges)
{
    std::list<zrdb::ZRSQLObject*> written;
    items.getObjectsToUpdate(written);
    // Collecting the changed items and marking them saved is what a save does, so the counts below
    // start from zero.
    items.markSaved();
    items.removeCategories(zrcommon::ZRBitMask(std::wstring(L"100")));
    // Removing 100 from 110 leaves 10; the leading zero is not kept.
    EXPECT_EQ(L"10", items.getUserEntity(sqlIds[2])->cats_mask.getMask());
    // Removing categories does not by itself mark items for saving.
    EXPECT_EQ(0, items.countItemsToSave());
    // The second argument decides whether the refreshed items count as changed; with true all four
    // have to be saved.
    items.refreshAll(true, true);
    EXPECT_EQ(4, items.countItemsToSave());

    // Texts refreshed in place change what the items show: a kept sort no longer holds.
    const uint64_t changes = items.getChangeCount();
    items.refreshAll(true, false);
    // The counter has to move even when nothing is to be saved, since a sorted view compares it to
    // learn that its order is out of date.
    EXPECT_NE(changes, items.getChangeCount());
}

} // namespace
