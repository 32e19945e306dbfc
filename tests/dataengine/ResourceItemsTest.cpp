/*
 * Checks how resource items are numbered, looked up, written as XML and read back, and what
 * happens when their type or content cannot be used. The fixture gives each test its own database,
 * counters and item collection. Error tests compare the text of the thrown exception through
 * messageOf, while the loading tests encrypt a row themselves and hand it to initialize.
 */
#include "dataengine/ResourceItems.h"

#include "RecordTestDatabase.h"
#include "common/XMLHelpers.h"
#include "dataengine/ResourceItemHandlerException.h"
#include "zrdb/ZRDBException.h"
#include "zrdb/ZRMaxIDDataSet.h"

#include <gtest/gtest.h>

using namespace dataengine;

namespace {

// Catches only ResourceItemHandlerException, so an exception of another type escapes and fails the
// test. When f throws nothing, the fixed text shows up in the failed comparison.
std::wstring messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ResourceItemHandlerException& e) {
        return e.message;
    }
    return L"(nothing thrown)";
}

class ResourceItemsTest : public ::testing::Test {
protected:
    enginetest::RecordTestDatabase database;
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    ResourceItems items;
};

TEST_F(ResourceItemsTest, NewDatabaseHoldsTheDefaultIconsInOrder)
{
    items.initialize(&counters);
    std::list<ResourceItem> icons;
    items.getItemsOfType(2, icons);
    std::vector<int> ids;
    // The ids must follow the list order without a gap: the first icon has 1 and the sixteenth has
    // 16.
    int previousSqlId = 0;
    for (const ResourceItem& item : icons) {
        ids.push_back(item.getIconId());
        EXPECT_EQ(previousSqlId + 1, item.getSQLID());
        previousSqlId = item.getSQLID();
    }
    EXPECT_EQ((std::vector<int>{161, 128, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187}), ids);
    // Icon 175 is fourth in the list, so its id is that of the first icon plus 3. An unknown icon
    // gives 0, which no stored icon has because the ids start at 1.
    EXPECT_EQ(icons.front().getSQLID() + 3, items.findSystemIconItem(175));
    EXPECT_EQ(0, items.findSystemIconItem(999));
    // The list still holds the sixteen icons here, so this also shows that getItemsOfType drops
    // what the caller's list held before.
    items.getItemsOfType(0, icons);
    EXPECT_TRUE(icons.empty());
}

TEST_F(ResourceItemsTest, StoredFormReadsBack)
{
    ResourceItem item(ResourceItem::TYPE_SYSTEM_ICON);
    item.setIconId(178);
    EXPECT_EQ(L"<resource_item type=\"2\">\n\t<system_icon id=\"178\"/>\n</resource_item>\n",
              zrcommon::xmlToString(item.toXML()));
    std::wstring query;
    item.getUpdateQuery(query, true, false);
    EXPECT_EQ(L"INSERT INTO t7(data,sql_id) VALUES(?,0);", query);
    const ResourceItem loaded = enginetest::storeAndLoad(item);
    EXPECT_EQ(2, loaded.getType());
    EXPECT_EQ(178, loaded.getIconId());

    ResourceItem copy = loaded;
    copy.setIconId(5);
    EXPECT_EQ(178, loaded.getIconId()) << "each copy has its own handler";
}

TEST_F(ResourceItemsTest, HandlerErrors)
{
    // An item made without a type has type 1 and no handler, so writing it or setting an icon
    // throws.
    ResourceItem created;
    EXPECT_EQ(1, created.getType());
    EXPECT_EQ(L"The resource handler is invalid.", messageOf([&] { std::wstring q; created.getUpdateQuery(q, true, false); }));
    EXPECT_EQ(L"Cannot set icon identifier. The handler is not initialized.", messageOf([&] { created.setIconId(3); }));
    // XML without a type, or of type 2 without its system_icon child, is refused with false; a
    // type that has no handler throws instead.
    EXPECT_FALSE(created.fromXML(zrplatform::XMLNode::parseString(L"<resource_item/>")));
    EXPECT_EQ(L"The resource handler is invalid.",
              messageOf([&] { created.fromXML(zrplatform::XMLNode::parseString(L"<resource_item type=\"5\"/>")); }));
    EXPECT_FALSE(created.fromXML(zrplatform::XMLNode::parseString(L"<resource_item type=\"2\"/>")));
}

TEST_F(ResourceItemsTest, AnUnknownTypeFailsTheLoad)
{
    // The XML is well formed and only its type is unknown, so the exception has to come out of
    // initialize and is not turned into a false result.
    const zrcommon::ZRByteBuffer stored =
        database.cipher->encrypt(L"<resource_item type=\"5\"><picture bytes=\"00FF\"/></resource_item>");
    test::LoadedRow<ResourceItem> loadedRow(stored);
    ResourceItem item;
    EXPECT_EQ(L"The resource handler is invalid.", messageOf([&] { item.initialize(&loadedRow); }));
}

TEST_F(ResourceItemsTest, ADescriptionThatIsNoXMLLoadsAndIsWrittenBackAsStored)
{
    const zrcommon::ZRByteBuffer stored = database.cipher->encrypt(L"not xml at all");
    test::LoadedRow<ResourceItem> loadedRow(stored);
    ResourceItem item;
    // Text that cannot be parsed still counts as loaded. The item keeps type 1 and a null handler,
    // so it has no content from which the data could be rebuilt.
    ASSERT_TRUE(item.initialize(&loadedRow));
    EXPECT_EQ(1, item.getType());
    EXPECT_EQ(nullptr, item.getHandler());
    item.setUpdated();
    const zrcommon::ZRByteBuffer written = enginetest::storedData(item);
    // The lengths must agree before memcmp runs, or it could read past the end of the shorter
    // buffer.
    ASSERT_EQ(stored.length, written.length);
    EXPECT_EQ(0, std::memcmp(stored.data, written.data, stored.length)) << "the bytes go back untouched";
}

} // namespace
