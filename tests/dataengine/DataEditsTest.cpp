// Items, forms and categories edited through the open database: what is stored, what the windows hear,
// and what a save writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "dataengine/Alarm.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/CategoryChange.h"
#include "dataengine/Data.h"
#include "dataengine/File2.h"
#include "dataengine/Files.h"
#include "dataengine/Image.h"
#include "dataengine/Images.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "dataengine/ValidationException.h"
#include "platform/Text.h"
#include "platform/WindowMessages.h"
#include "tests/dataengine/RecordingWindow.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/SystemTimes.h"
#include "tests/support/TemporaryFolder.h"

namespace dataengine::test {
namespace {

using namespace zrplatform;

// Opens the database file on a connection of its own, so the count shows what a save has written
// and not what is only in memory. Answers 0 when the table has no such row, and -1 when the file
// can't be opened or the table is missing, so a failed query can't pass for a removed row.
int countRows(const std::wstring& path, const std::string& table, int sqlId)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open(zrcommon::toUTF8(path).c_str(), &db) == SQLITE_OK) {
        const std::string sql = "SELECT count(*) FROM " + table + " WHERE sql_id = " + std::to_string(sqlId);
        sqlite3_stmt* statement = nullptr;
        // When the table is missing this fails and leaves the statement null. Stepping a null
        // statement gives an error code and finalizing one does nothing, so count keeps its -1.
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // Must come after the finalize, since a connection with an open statement refuses to close. It
    // is also called when opening failed, because SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return count;
}

// Common ground of the tests: an open database holding the one form "Contact", and a window that
// records what it is sent. The tests change items and forms through data, then read back the
// stored state, the recorded messages or the saved file.
class DataEditsTest : public ::testing::Test {
protected:
    // The window listens before the form is saved, so each test starts with a form message already
    // waiting. Tests that compare messages call pumped() first to drop it, or expect it. The order
    // of the addField calls fixes the keys the tests use: 0 name, 1 code, 2 mail, 3 photo, 4
    // files. Saving also gives form its defid.
    DataEditsTest()
    {
        data.addListener(window.handle(), DATA_EVENT_ITEMS | DATA_EVENT_FORMS | DATA_EVENT_CATEGORIES);
        form = Entity(L"Contact");
        const RECT place{0, 0, 100, 20};
        form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
        form.addField(L"Code", TYPE_TEXT, REP_EDITBOX, STYLE_UNIQUE, place, false);
        form.addField(L"Mail", TYPE_TEXT, REP_EDITBOX, 0, place, false);
        form.addField(L"Photo", TYPE_IMAGE, REP_IMAGE, 0, place, false);
        form.addField(L"Files", TYPE_FILE, REP_FILE, 0, place, false);
        data.saveEntityDef(form);
    }

    // A new item of the form; values by field order: name, code, mail, photo, files. Without a code the item
    // gets one of its own, since two empty codes clash.
    UserEntity item(const std::wstring& name, std::optional<std::wstring> code = std::nullopt,
                    const std::wstring& mail = L"", const std::wstring& categories = L"")
    {
        UserEntity made;
        made.defid = form.defid;
        const DatabaseScope scope(*data.getConnection());
        made.updateFromDefinition(form, true);
        // The argument of value_or is worked out even when a code is given, so the counter moves
        // on with each call: item(L"A"), item(L"B", L"x"), item(L"C") get "code 1", "x" and "code
        // 3". An explicit empty string counts as a code and stays empty.
        const std::wstring values[] = {name, code.value_or(L"code " + std::to_wstring(++m_nCodes)), mail};
        for (int orderId = 0; orderId < 3; ++orderId)
            made.fields.at(orderId).value = values[orderId];
        made.cats_mask = zrcommon::ZRBitMask(categories);
        return made;
    }

    // A form of events described by their date, with the program's own date format in force.
    Entity eventsDescribedByDate()
    {
        Entity events(L"Event");
        events.addField(L"When", TYPE_DATE, REP_DATETIME, STYLE_DESCRIPTION, RECT{0, 0, 100, 20}, false);
        data.saveEntityDef(events);
        setDateMask(L"Y-m-d");
        return events;
    }

    // Works on a copy of the properties and hands the whole set back. The system format is
    // switched off so that the shown dates follow the mask and not the settings of the machine.
    // Tests call it again midway to change how dates already stored are shown.
    void setDateMask(const std::wstring& mask)
    {
        Properties properties = *data.getProperties();
        properties.use_system_datetime_format = false;
        properties.date_mask = mask;
        data.setProperties(properties);
    }

    // Stores a new event of that day; answers its sql_id.
    int storeEvent(const Entity& events, int year, int month, int day)
    {
        UserEntity event;
        event.defid = events.defid;
        {
            const DatabaseScope scope(*data.getConnection());
            event.updateFromDefinition(events, true);
        }
        // The form has this one field, so the first entry is the date. It is stored in the storage
        // format; the date mask affects how it is shown, not what is put here.
        event.fields.begin()->second.value = systemTimeToStoredDate(fwktest::makeSystemTime(year, month, day, 0));
        data.saveUserItem(event, nullptr);
        return event.getSQLID();
    }

    // Handles what is waiting without sitting out any time, then takes the recorded messages and
    // empties the record. Each answer therefore covers the time since the previous call, and a
    // call whose result is ignored clears the record for the next step.
    std::vector<Message> pumped()
    {
        window.dispatcher.handleMessages(std::chrono::milliseconds(0));
        std::vector<Message> messages = window.window.messages;
        window.window.messages.clear();
        return messages;
    }

    // The rows are sql_ids in the order of the list, not item ids, so they are compared with
    // getSQLID() or with what storeEvent answers.
    std::vector<int> resultRows()
    {
        std::vector<int> ids;
        for (int row = 0; row < data.getSortedItemList().getCount(); ++row)
            ids.push_back(data.getSortedItemList().getId(row));
        return ids;
    }

    // Runs the filter directly on the calling thread and does not start the worker, so the result
    // is ready on return. The criteria go both to data, which uses them for later stores, and to
    // the request this run works from. SCAN_ALL makes the run go through the items and not just
    // sort the present result.
    bool runSearch(const SearchData& criteria)
    {
        data.setSearchData(criteria, nullptr);
        data.getSortFilterThread().request.searchData = criteria;
        data.getSortFilterThread().request.flags = SortFilterRequest::SCAN_ALL;
        return data.sortFilter(data.getSortFilterThread().request);
    }

    // The order of these members matters. They are built from top to bottom, so the window's
    // handle exists when the constructor registers it, and destroyed from bottom to top, so data
    // goes before the window it sends to and before the services.
    TestServices services;
    RecordingWindowOnThisThread window;
    Data data{true};
    Entity form;
    // A made-up handle value, not a real window. It marks who made a change and is expected back
    // as 0x51 in the last parameter of the item messages.
    const HWND originator = reinterpret_cast<HWND>(0x51);
    int m_nCodes = 0;
};

// Starts from a search that finds nothing, so the result list is empty and each later row must
// come from a store. The new item is added although it does not match "Bob"; the same item stored
// again is judged by the search and drops out.
TEST_F(DataEditsTest, ANewItemTakesTheNextIdJoinsTheResultAndIsStoredOnce)
{
    ASSERT_GT(form.defid, 0);
    // Drops the form message from the constructor, which would otherwise be among those compared
    // below.
    pumped();
    SearchData onlyBob;
    onlyBob.value = L"Bob";
    ASSERT_TRUE(runSearch(onlyBob));
    EXPECT_EQ(0, data.getSortedItemList().getCount());
    pumped();

    UserEntity ann = item(L"Ann");
    data.saveUserItem(ann, originator);
    // Forms and items draw their ids from one sequence, so the first item follows the form
    // directly. The sql_id is a separate number.
    EXPECT_EQ(form.defid + 1, ann.id);
    EXPECT_NE(0, ann.getSQLID());
    // Posted: nothing before the window thread handles its messages.
    EXPECT_TRUE(window.window.messages.empty());
    EXPECT_EQ(pumped(), (std::vector<Message>{{WM_APP_ITEM_CHANGED, static_cast<WPARAM>(ann.id), 0x51}}));
    // Not matching, but new: it joins the result.
    EXPECT_EQ(resultRows(), (std::vector<int>{ann.getSQLID()}));

    ann.fields.at(2).value = L"ann@example.org";
    // ann got her id from the first store, since she is passed by reference. This store therefore
    // replaces the item, and the count stays at 1.
    data.saveUserItem(ann, originator);
    EXPECT_EQ(1, data.getSerializator().getUserDataSet().size());
    EXPECT_EQ(L"ann@example.org", data.getUserItem(ann.id).fields.at(2).value);
    // Changed and still not matching: it leaves the result.
    EXPECT_TRUE(resultRows().empty());
}

// A store that follows another is checked against an index of the stored values; one after any other change
// (a save marks every item) by comparing the item with every other. Both give the same answers.
class UniqueValuesTest : public DataEditsTest, public ::testing::WithParamInterface<bool> {
protected:
    void store(UserEntity& stored)
    {
        // Marks the items as changed right before the store, so that the store does not directly
        // follow another one and the comparison item by item is used. With the parameter false
        // nothing happens in between and the index is used.
        if (GetParam())
            data.getSerializator().getUserDataSet().refreshAll(false, true);
        data.saveUserItem(stored, nullptr);
    }

    // A new item of the form, with these values in its first fields.
    UserEntity itemOf(const Entity& itemForm, const std::vector<std::wstring>& values)
    {
        // Fills the fields from the first one on, in the order of the form. There must not be more
        // values than fields, or the iterator runs past the end. Unlike item(), it makes up no
        // code, so the values given are exactly those checked for clashes.
        UserEntity made;
        made.defid = itemForm.defid;
        made.name = itemForm.name;
        const DatabaseScope scope(*data.getConnection());
        made.updateFromDefinition(itemForm, true);
        auto field = made.fields.begin();
        for (const std::wstring& value : values)
            (field++)->second.value = value;
        return made;
    }

    // The message a store of the item is refused with; empty when it is stored.
    std::wstring refusal(UserEntity& refused)
    {
        // Catches just the refusal for a clash; an exception of another type still fails the test.
        // The item is taken by reference, so afterwards the caller can see whether it was given an
        // id.
        try {
            store(refused);
        } catch (const ValidationException& e) {
            return e.message;
        }
        return {};
    }
};

// Runs each test of the suite twice: with false the stores follow one another, with true each one
// comes after another change.
INSTANTIATE_TEST_SUITE_P(InARowAndAfterAnotherChange, UniqueValuesTest, ::testing::Bool());

TEST_P(UniqueValuesTest, ClashWithinAFormIgnoringCase)
{
    UserEntity first = item(L"A", L"abc");
    store(first);
    UserEntity second = item(L"B", L"ABC");
    EXPECT_EQ(refusal(second), L"Value in field 'Code' is not unique.\nAt least one data item of type 'Contact' has "
                               L"the same value in this field.");
    // The refusal comes before the item gets an id and before it joins the set, so a caller can
    // correct the value and store the same object again.
    EXPECT_EQ(-1, second.id);
    EXPECT_EQ(1, data.getSerializator().getUserDataSet().size());
    // An item never clashes with itself.
    EXPECT_NO_THROW(store(first));

    // Two empty values count as equal.
    UserEntity blank = item(L"D", L"");
    EXPECT_NO_THROW(store(blank));
    UserEntity alsoBlank = item(L"E", L"");
    EXPECT_THROW(store(alsoBlank), ValidationException);

    // Another form's item with the same value does not clash.
    Entity other(L"Other");
    other.addField(L"Code", TYPE_TEXT, REP_EDITBOX, STYLE_UNIQUE, RECT{0, 0, 100, 20}, false);
    data.saveEntityDef(other);
    // Built with the fields of Contact and then moved to the other form by its defid and name. Its
    // code equals that of the first item, so the form it belongs to is what keeps the two apart.
    UserEntity elsewhere = item(L"C", L"abc");
    elsewhere.defid = other.defid;
    elsewhere.name = L"Other";
    EXPECT_NO_THROW(store(elsewhere));
}

// The values compared are those the items hold now: a changed value frees the old one and takes the new, a
// removed item frees its value, items of one batch meet each other, and values compare as they are shown.
TEST_P(UniqueValuesTest, AreThoseTheItemsHoldNow)
{
    // Steps for the code field: first goes from "abc" to "def", so second may take "ABC". Third is
    // refused with "DEF", because first holds "def" now, and is accepted once first is removed. An
    // index that kept old values would refuse second or third wrongly.
    UserEntity first = item(L"A", L"abc");
    store(first);
    UserEntity second = item(L"B", L"xyz");
    store(second);

    first.fields.at(1).value = L"def";
    store(first);
    second.fields.at(1).value = L"ABC";
    EXPECT_NO_THROW(store(second));
    UserEntity third = item(L"C", L"DEF");
    EXPECT_THROW(store(third), ValidationException);

    data.removeUserItem(first.id);
    EXPECT_NO_THROW(store(third));

    // The two codes differ only in case and neither is stored before the batch, so the clash
    // arises inside it. The first item stays stored and keeps its id; the refused one still has
    // -1. A batch is not undone as a whole.
    std::list<UserEntity> batch{item(L"D", L"same"), item(L"E", L"Same")};
    EXPECT_THROW(data.saveUserItems(batch, nullptr), ValidationException);
    EXPECT_NE(-1, batch.front().id);
    EXPECT_EQ(-1, batch.back().id);

    Entity events(L"Event");
    events.addField(L"When", TYPE_DATE, REP_DATETIME, STYLE_UNIQUE, RECT{0, 0, 100, 20}, false);
    data.saveEntityDef(events);
    setDateMask(L"Y-m-d");
    // Under "Y-m-d" these show as 2026-03-01 and 2026-03-02 and don't clash. Under "Y-m" both show
    // as 2026-03, which is no error for items already stored, but a new event of March 20 shows
    // the same text and is refused. Back under "Y-m-d" it shows as 2026-03-20 and is stored.
    storeEvent(events, 2026, 3, 1);
    storeEvent(events, 2026, 3, 2);
    // The same month, shown by month alone: the same shown value.
    setDateMask(L"Y-m");
    EXPECT_THROW(storeEvent(events, 2026, 3, 20), ValidationException);
    setDateMask(L"Y-m-d");
    EXPECT_NO_THROW(storeEvent(events, 2026, 3, 20));

    // Another decimal point shows both values anew: they still clash.
    Entity prices(L"Price");
    prices.addField(L"Amount", TYPE_FLOAT, REP_EDITBOX, STYLE_UNIQUE, RECT{0, 0, 100, 20}, false);
    data.saveEntityDef(prices);
    UserEntity cheap = itemOf(prices, {L"1.5"});
    store(cheap);
    Properties properties = *data.getProperties();
    properties.use_system_dec_point = false;
    // Switches to whichever of comma and point is not in use, so the sign really changes on any
    // machine. The stored text "1.5" is the same for both items; what changes is how it is shown,
    // which the check has to work out again for the item stored before.
    properties.decimal_point = properties.getDecimalPoint() == L',' ? L'.' : L',';
    data.setProperties(properties);
    UserEntity asCheap = itemOf(prices, {L"1.5"});
    EXPECT_THROW(store(asCheap), ValidationException);
}

// Of several items an item clashes with, the first stored names the field.
TEST_P(UniqueValuesTest, TheFirstClashingItemNamesTheField)
{
    Entity parts(L"Part");
    const RECT place{0, 0, 100, 20};
    parts.addField(L"Code", TYPE_TEXT, REP_EDITBOX, STYLE_UNIQUE, place, false);
    parts.addField(L"Ref", TYPE_TEXT, REP_EDITBOX, STYLE_UNIQUE, place, false);
    data.saveEntityDef(parts);
    UserEntity older = itemOf(parts, {L"c1", L"r"});
    store(older);
    UserEntity newer = itemOf(parts, {L"c", L"r2"});
    store(newer);
    // "C" clashes with the code of newer, and "R" with the ref of older. Code is the first field
    // of the form, but older was stored first, so the message names Ref. A check that went field
    // by field over all items would name Code.
    UserEntity clashing = itemOf(parts, {L"C", L"R"});
    EXPECT_EQ(refusal(clashing), L"Value in field 'Ref' is not unique.\nAt least one data item of type 'Part' has the "
                                 L"same value in this field.");
}

// The stored items' fields decide what must be unique and name it: an item opened before its form made a field
// unique, and renamed it, still clashes.
TEST_P(UniqueValuesTest, TheStoredItemsFieldsDecide)
{
    Entity tags(L"Tag");
    tags.addField(L"Label", TYPE_TEXT, REP_EDITBOX, 0, RECT{0, 0, 100, 20}, false);
    data.saveEntityDef(tags);
    UserEntity stored = itemOf(tags, {L"x"});
    store(stored);
    // Takes its fields from the form before the change, so its own copy still says "Label" and not
    // unique. The stored item is brought in line when the form is saved below, and the message
    // with 'Tag name' shows that its field is the one asked.
    UserEntity openedBefore = itemOf(tags, {L"X"});

    Entity changed = data.getEntityDef(tags.defid);
    Field& label = changed.fields.begin()->second;
    label.setStyle(STYLE_UNIQUE);
    label.setName(L"Tag name");
    data.saveEntityDef(changed);
    EXPECT_EQ(refusal(openedBefore), L"Value in field 'Tag name' is not unique.\nAt least one data item of type "
                                     L"'Tag' has the same value in this field.");
}

// A batch of one is announced like a single store, with the item's id. A larger one sends a single
// message with id 0, which tells the windows to look at the items as a whole.
TEST_F(DataEditsTest, ABatchSendsOneSummaryAndStopsAtTheFirstClash)
{
    std::list<UserEntity> none;
    data.saveUserItems(none, originator);
    pumped();
    EXPECT_TRUE(pumped().empty());

    std::list<UserEntity> one{item(L"A", L"1")};
    data.saveUserItems(one, originator);
    EXPECT_EQ(pumped(), (std::vector<Message>{{WM_APP_ITEM_CHANGED, static_cast<WPARAM>(one.front().id), 0x51}}));

    std::list<UserEntity> three{item(L"B", L"2"), item(L"C", L"3"), item(L"D", L"4")};
    data.saveUserItems(three, originator);
    EXPECT_EQ(pumped(), (std::vector<Message>{{WM_APP_ITEMS_CHANGED, 0, 0x51}}));

    // "5" is new and gets stored, "2" belongs to B from the batch before, and the third item is no
    // longer tried. That leaves 1 + 3 + 1 = 5 items. The clash ends the batch before its summary,
    // so no message comes even for the item that was stored.
    std::list<UserEntity> clash{item(L"E", L"5"), item(L"F", L"2"), item(L"G", L"6")};
    EXPECT_THROW(data.saveUserItems(clash, originator), ValidationException);
    EXPECT_TRUE(pumped().empty());
    EXPECT_EQ(5, data.getSerializator().getUserDataSet().size());
    EXPECT_NE(-1, clash.front().id);
    // The notify flag must still be set after the exception has left the batch, just as after one
    // that ends normally.
    EXPECT_EQ(DATA_FLAG_NOTIFY, data.getFlags() & DATA_FLAG_NOTIFY);
}

// Autosave hears of a batch as of a single store: once.
TEST_F(DataEditsTest, ABatchIsAnnouncedAsOneUnsavedChange)
{
    data.addListener(window.handle(), DATA_EVENT_STORAGE);
    pumped();
    UserEntity single = item(L"A", L"1");
    data.saveUserItem(single, originator);
    std::list<UserEntity> three{item(L"B", L"2"), item(L"C", L"3"), item(L"D", L"4")};
    data.saveUserItems(three, originator);
    std::vector<Message> modified;
    // Other kinds of messages may lie between these, so only the unsaved-change ones are kept. One
    // comes from the single store and one from the batch of three, which makes 2 and not 4.
    for (const Message& m : pumped())
        if (m.message == WM_APP_DATA_MODIFIED)
            modified.push_back(m);
    EXPECT_EQ(modified.size(), 2u);
}

// A batch is quiet only about its own items: what a worker posts meanwhile (a load's or save's result) still
// reaches the windows.
TEST_F(DataEditsTest, EveryMessageAWorkerPostsDuringBatchesIsDelivered)
{
    // Registers the window for storage events too, which the constructor left out; the worker's
    // messages are of that kind.
    data.addListener(window.handle(), DATA_EVENT_STORAGE);
    std::list<UserEntity> batch;
    for (int i = 0; i < 20; ++i)
        batch.push_back(item(L"Item", std::to_wstring(i)));
    constexpr int POSTS = 2000;
    std::atomic<bool> posting{true};
    // The worker uses posting and data by reference, so it has to be joined before the test
    // returns. Destroying a thread that is still joinable ends the whole program, which is why no
    // fatal assertion stands between here and the join.
    std::thread worker([&] {
        for (int i = 0; i < POSTS; ++i) {
            data.notify(DATA_EVENT_STORAGE, WM_APP_LOAD_SAVE_PROGRESS, static_cast<WPARAM>(i), 0, true);
            std::this_thread::yield();
        }
        posting = false;
    });
    int received = 0;
    // Keeps storing batches as long as the worker posts, so the posts fall before, during and
    // after batches. The first pass adds the 20 items and later passes store the same ones again.
    // If a batch silenced more than its own items, the total would fall short of 2000.
    while (posting) {
        data.saveUserItems(batch, originator);
        for (const Message& m : pumped())
            received += m.message == WM_APP_LOAD_SAVE_PROGRESS ? 1 : 0;
    }
    // The worker may have posted after the last pump in the loop. Once it is joined nothing more
    // can arrive, so the pump below completes the count.
    worker.join();
    for (const Message& m : pumped())
        received += m.message == WM_APP_LOAD_SAVE_PROGRESS ? 1 : 0;
    EXPECT_EQ(received, POSTS);
    EXPECT_EQ(DATA_FLAG_NOTIFY, data.getFlags() & DATA_FLAG_NOTIFY);
}

// Follows a removal in three stages: the statistics drop at once, the item is gone from memory at
// once, and the rows in the file go with the next save. A second item of the same category stays,
// to show that just the removed one is affected.
TEST_F(DataEditsTest, RemovingAnItemTakesItsStatisticsPicturesAndFileRowsWithTheSave)
{
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Edits.fwx");
    data.getSerializator().getCategories().addRootCategory(L"Work", 0);
    const Category work = data.getSerializator().getCategories().getRootCategories().back();

    Image picture;
    // The eight bytes of the PNG signature and six letters make 14. The length is passed along
    // with the text and need not be found from it.
    ASSERT_TRUE(picture.loadFromFile(folder.writeFile("p.png", std::string("\x89PNG\r\n\x1a\n-bytes", 14))));
    const int pictureId = data.storeImage(picture);
    File2 attachment(1);
    ASSERT_EQ(attachment.loadFromFile(folder.writeFile("a.txt", "text")), 0);
    const int fileId = data.storeFile(attachment);
    UserEntity kept = item(L"Kept", std::nullopt, L"", work.getValue().getMask());
    data.saveUserItem(kept, nullptr);
    UserEntity removed = item(L"Gone", std::nullopt, L"", work.getValue().getMask());
    // Fields of pictures and files hold the id of the stored content as text, not the content
    // itself.
    removed.fields.at(3).value = std::to_wstring(pictureId);
    removed.fields.at(4).value = std::to_wstring(fileId);
    data.saveUserItem(removed, nullptr);
    ASSERT_EQ(data.runUpdate(true, path), 0);
    // Makes sure the row was written, so that the 0 further down means it was removed and not that
    // it was missing from the start.
    ASSERT_EQ(1, countRows(path, "t9", fileId));
    // Looks the category up again on each call. work is a copy taken before any item was stored,
    // and its own statistics would not follow the changes.
    const auto formCount = [&] {
        return data.getSerializator().getCategories().findByMask(work.getValue()).getFormStatistics()[form.defid];
    };
    ASSERT_EQ(2, formCount());

    try {
        // An unknown id must be refused before anything is touched. The save above left the data
        // unmodified, so isModified() would reveal a mark set by the failed removal.
        data.removeUserItem(4711);
        FAIL() << "removed what is not there";
    } catch (const zrcommon::ZRException& e) {
        EXPECT_EQ(e.message, L"Data::removeUserItem: identifier 4711 not found!");
    }
    EXPECT_FALSE(data.isModified());

    data.removeUserItem(removed.id);
    EXPECT_EQ(1, formCount());
    // Asking for an item that does not exist is no error; the answer is an item with id -1.
    EXPECT_EQ(-1, data.getUserItem(removed.id).id);
    // The file's row stays until the save, which removes it with the item.
    EXPECT_EQ(1, countRows(path, "t9", fileId));
    ASSERT_EQ(data.runUpdate(true, path), 0);
    EXPECT_EQ(0, countRows(path, "t9", fileId));
    EXPECT_EQ(0, countRows(path, "t8", pictureId));
    EXPECT_EQ(1, countRows(path, "t1", kept.getSQLID()));
    EXPECT_EQ(0, countRows(path, "t1", removed.getSQLID()));
}

TEST_F(DataEditsTest, FormsAreFoundStoredAndRemovedWithTheirItems)
{
    // The message still waiting from the constructor, with 0 as originator. The save also wrote
    // the creation date, like the id, into the form it was given.
    EXPECT_EQ(pumped(), (std::vector<Message>{{WM_APP_FORM_CHANGED, static_cast<WPARAM>(form.defid), 0}}));
    EXPECT_FALSE(form.creationdate.empty());
    Entity note(L"Note");
    note.addField(L"Text", TYPE_TEXT, REP_EDITBOX, 0, RECT{}, false);
    data.saveEntityDef(note);
    EXPECT_EQ(note.defid, form.defid + 1);
    // Names are found whatever their case. An unknown name gives a form with defid -1, as an
    // unknown id does below.
    EXPECT_EQ(data.getEntityDefByName(L"note").defid, note.defid);
    EXPECT_EQ(data.getEntityDefByName(L"Nothing").defid, -1);
    EXPECT_EQ(data.getEntityDefs().size(), 2u);

    UserEntity a = item(L"A");
    data.saveUserItem(a, nullptr);
    // A changed form brings its items in line: the new field reaches the item.
    form = data.getEntityDef(form.defid);
    form.addField(L"Extra", TYPE_TEXT, REP_EDITBOX, 0, RECT{}, false);
    pumped();
    data.saveEntityDef(form);
    EXPECT_EQ(pumped(), (std::vector<Message>{{WM_APP_FORM_CHANGED, static_cast<WPARAM>(form.defid), 0}}));
    EXPECT_EQ(data.getUserItem(a.id).fields.size(), form.fields.size());

    // An unknown form is refused and takes nothing with it: both forms and the item are still
    // there. Removing the real one also removes its item, which leaves the set empty.
    EXPECT_THROW(data.removeEntityDef(999), zrcommon::ZRException);
    EXPECT_EQ(data.getEntityDefs().size(), 2u);
    EXPECT_EQ(1, data.getSerializator().getUserDataSet().size());
    data.removeEntityDef(form.defid);
    EXPECT_EQ(data.getEntityDef(form.defid).defid, -1);
    EXPECT_EQ(0, data.getSerializator().getUserDataSet().size());
}

// The item sits in a child of the removed category and in one that stays. The form's default mask
// holds the other child and a bit far above. After the removal just the bits outside the removed
// tree may be left in both.
TEST_F(DataEditsTest, RemovingACategoryClearsItsTreeFromItemsAndFormsAndIsSentOnce)
{
    Categories& categories = data.getSerializator().getCategories();
    const Category parent = categories.addRootCategory(L"Parent", 0);
    const Category childA = categories.addCategory(L"A", parent, 0);
    const Category childB = categories.addCategory(L"B", parent, 0);
    const Category keep = categories.addRootCategory(L"Keep", 0);
    const zrcommon::ZRBitMask removedBits = parent.getValue() | childA.getValue() | childB.getValue();

    UserEntity filed = item(L"Filed", std::nullopt, L"", (childA.getValue() | keep.getValue()).getMask());
    data.saveUserItem(filed, nullptr);
    form = data.getEntityDef(form.defid);
    // A default mask longer than the removed one keeps its higher bits.
    form.default_cats_mask = zrcommon::ZRBitMask(std::wstring(L"1") + std::wstring(12, L'0')) | childB.getValue();
    data.saveEntityDef(form);
    pumped();

    std::vector<CategoryChange> heard;
    // Category changes are sent while the call runs, not posted, so heard is filled without
    // pumping. The message carries a pointer, so the change is copied while it is being handled
    // and not kept by address.
    window.window.onMessage = [&](const Message& m) {
        if (m.message == WM_APP_CATEGORY_CHANGED)
            heard.push_back(*reinterpret_cast<const CategoryChange*>(m.wParam));
    };
    data.removeCategory(parent);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, CategoryChange::REMOVED);
    EXPECT_TRUE(heard[0].category.equals(parent));
    EXPECT_EQ(data.getUserItem(filed.id).cats_mask, keep.getValue());
    // The item must be marked as changed, or the next save would leave its old mask in the file.
    EXPECT_TRUE(data.getSerializator().getUserDataSet().findById(filed.id)->needsUpdate());
    EXPECT_EQ(data.getEntityDef(form.defid).default_cats_mask.getMask(), L"1" + std::wstring(12, L'0'));
    EXPECT_FALSE(categories.findByMask(childA.getValue()).isValid());

    // Moving sends kind 3 with the new parent; shifting the first sibling to the front sends nothing.
    const Category second = categories.addRootCategory(L"Second", 0);
    heard.clear();
    data.moveCategory(second, keep);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, CategoryChange::MOVED);
    EXPECT_TRUE(heard[0].other.equals(keep));
    heard.clear();
    data.shiftCategory(categories.getRootCategories().front(), true);
    EXPECT_TRUE(heard.empty());
}

// Rebuilds into an empty list. The first item adds category A with a count of 1, the second finds
// it there and raises the count to 2; the log shows both steps in this order.
TEST_F(DataEditsTest, StatisticsAreRebuiltFromTheItems)
{
    Categories& categories = data.getSerializator().getCategories();
    const Category a = categories.addRootCategory(L"A", 0);
    for (const wchar_t* name : {L"One", L"Two"}) {
        UserEntity filed = item(name, std::nullopt, L"", a.getValue().getMask());
        data.saveUserItem(filed, nullptr);
    }
    std::list<Category> rebuilt;
    std::wstring log;
    data.rebuildCategoryStatistics(rebuilt, &log);
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_TRUE(rebuilt.front().equals(a));
    EXPECT_EQ(rebuilt.front().getFormStatistics(), (Category::FormStatistics{{form.defid, 2}}));
    const std::wstring mask = a.getValue().getMask();
    EXPECT_EQ(log, L"User entity: One [Contact (" + std::to_wstring(form.defid) + L")] [Cats " + mask + L"]\n"
                   L"Adding new category A [" + mask + L"]\n"
                   L"User entity: Two [Contact (" + std::to_wstring(form.defid) + L")] [Cats " + mask + L"]\n"
                   L"Updating category A [" + mask + L"]. Form Contact, Count 2\n");
}

// Only a valid stored category whose mask is the bit's own is added for an unlisted bit.
TEST_F(DataEditsTest, StatisticsRebuildAddsNoCategoryThatASearchByTheBitsMaskDoesNotFindValid)
{
    Categories& categories = data.getSerializator().getCategories();
    zrcommon::ZRBitMask unnamed = categories.addRootCategory(L"A", 0).getValue();
    // If A had bit 0, unnamed would be bit 3 and twoBits bits 3 and 5. The item has both bits, and
    // neither of the two stored categories qualifies for one of them, so the list must stay empty.
    unnamed.shiftLeft(3);
    zrcommon::ZRBitMask twoBits = unnamed;
    twoBits.shiftLeft(2);
    twoBits |= unnamed;
    for (const Category& stored : {Category(L"", unnamed, zrcommon::ZRBitMask(), 0),
                                   Category(L"Two bits", twoBits, zrcommon::ZRBitMask(), 0)})
        categories.set(&stored);
    UserEntity filed = item(L"One", std::nullopt, L"", twoBits.getMask());
    data.saveUserItem(filed, nullptr);

    std::list<Category> rebuilt;
    data.rebuildCategoryStatistics(rebuilt, nullptr);
    // Prints the name of each category added, so a failure shows which bit led to it.
    for (const Category& added : rebuilt)
        ADD_FAILURE() << "added: '" << zrcommon::unicodeToUTF8(added.getName()) << "'";
}

TEST_F(DataEditsTest, StatisticsRebuildCountsEveryListedHolderOfAnItemsBits)
{
    Categories& categories = data.getSerializator().getCategories();
    const zrcommon::ZRBitMask a = categories.addRootCategory(L"A", 0).getValue();
    const zrcommon::ZRBitMask b = categories.addRootCategory(L"B", 0).getValue();
    zrcommon::ZRBitMask unknown = b;
    unknown.shiftLeft(5);
    UserEntity one = item(L"One", std::nullopt, L"", (a | b | unknown).getMask());
    UserEntity two = item(L"Two", std::nullopt, L"", unknown.getMask());
    data.saveUserItem(one, nullptr);
    data.saveUserItem(two, nullptr);
    // The caller's own list: one category of both bits, then one of the second bit alone.
    std::list<Category> rebuilt{Category(L"Both", a | b, zrcommon::ZRBitMask(), 0),
                                Category(L"B too", b, zrcommon::ZRBitMask(), 0)};
    std::wstring log;
    data.rebuildCategoryStatistics(rebuilt, &log);
    ASSERT_EQ(rebuilt.size(), 2u) << "every bit of One is listed, and no stored category has the unknown one";
    EXPECT_EQ(rebuilt.front().getFormStatistics(), (Category::FormStatistics{{form.defid, 2}}));
    EXPECT_EQ(rebuilt.back().getFormStatistics(), (Category::FormStatistics{{form.defid, 1}}));
    const std::wstring formId = std::to_wstring(form.defid);
    const std::wstring both = (a | b).getMask();
    EXPECT_EQ(log, L"User entity: One [Contact (" + formId + L")] [Cats " + one.cats_mask.getMask() + L"]\n"
                   L"Updating category Both [" + both + L"]. Form Contact, Count 1\n"
                   L"Updating category Both [" + both + L"]. Form Contact, Count 2\n"
                   L"Updating category B too [" + b.getMask() + L"]. Form Contact, Count 1\n"
                   L"User entity: Two [Contact (" + formId + L")] [Cats " + unknown.getMask() + L"]\n");
}

TEST_F(DataEditsTest, LinksAndMailOfACategoryOrOfItems)
{
    const Category a = data.getSerializator().getCategories().addRootCategory(L"A", 0);
    UserEntity ann = item(L"Ann www.example.org", std::nullopt, L"ann@example.org", a.getValue().getMask());
    UserEntity bob = item(L"Bob", std::nullopt, L"bob@example.com?bcc=eve@example.net https://b.example", a.getValue().getMask());
    UserEntity cid = item(L"Cid", std::nullopt, L"cid@example.de");
    // Goes over pointers because a list of the items themselves would hold copies, and the ids
    // given by the store would not reach ann, bob and cid, which are used below.
    for (UserEntity* each : {&ann, &bob, &cid})
        data.saveUserItem(*each, nullptr);

    // Both Ann and Bob are in the category, but Bob's text carries a "?bcc=" part and is not taken
    // as an address, so the extra recipient can't slip into the mail. The result counts the
    // addresses used.
    EXPECT_EQ(1, data.mailToCategory(a.getValue()));
    EXPECT_EQ(services.opened, (std::vector<std::wstring>{L"mailto:ann@example.org"}));
    services.opened.clear();
    // The category plays no part here. The unknown id 999 is passed over, and the two addresses go
    // into one mail, separated by a semicolon.
    EXPECT_EQ(2, data.mailToItems({ann.id, cid.id, 999}, false));
    EXPECT_EQ(services.opened, (std::vector<std::wstring>{L"mailto:ann@example.org;cid@example.de"}));
    services.opened.clear();
    // With true the address in Ann's mail field is not used, so nothing is opened. Her link in the
    // name field, which is the form's description, still counts in the last line of the test.
    EXPECT_EQ(0, data.mailToItems({ann.id}, true));
    EXPECT_TRUE(services.opened.empty());

    EXPECT_EQ(2, data.openLinksInCategory(a.getValue()));
    EXPECT_EQ(services.opened, (std::vector<std::wstring>{L"http://www.example.org", L"https://b.example"}));
    services.opened.clear();
    EXPECT_EQ(1, data.openLinksOfItems({ann.id}, true));
}

TEST_F(DataEditsTest, ThePictureAndFileReadOnDemandStayInMemory)
{
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Content.fwx");
    Image picture;
    ASSERT_TRUE(picture.loadFromFile(folder.writeFile("p.png", std::string("\x89PNG\r\n\x1a\n-bytes", 14))));
    const int pictureId = data.storeImage(picture);
    File2 attachment(1);
    ASSERT_EQ(attachment.loadFromFile(folder.writeFile("a.txt", "attached")), 0);
    const int fileId = data.storeFile(attachment);
    ASSERT_EQ(data.runUpdate(true, path), 0);
    // Forget what is in memory, as a load leaves it.
    data.getSerializator().getImages().clear();
    data.getSerializator().getFiles().clear();

    Image read;
    // The picture is no longer in memory, so it has to come from the saved file. The set holds it
    // again afterwards, so a later request need not read the file.
    ASSERT_TRUE(data.getImage(pictureId, &read));
    EXPECT_EQ(read.getSize(), 14);
    EXPECT_NE(nullptr, data.getSerializator().getImages().get(pictureId));

    // The constructor argument says whether the content is wanted. With 0 the file is found but
    // comes without its bytes. The second request, with 1, must still deliver them although the
    // file was already asked for without.
    File2 header(0);
    ASSERT_TRUE(data.getFile(fileId, &header));
    EXPECT_EQ(nullptr, header.getData());
    File2 content(1);
    ASSERT_TRUE(data.getFile(fileId, &content));
    ASSERT_NE(nullptr, content.getData());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.getData()), content.getSize()), "attached");
}

TEST_F(DataEditsTest, TheFilterReportsItsProgressToTheItemWindows)
{
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        UserEntity each = item(name);
        data.saveUserItem(each, nullptr);
    }
    pumped();
    SearchData onlyB;
    // The lower-case "b" finds the item "B". The codes made by item() are "code 1" to "code 3" and
    // contain no b, so exactly one row is left.
    onlyB.value = L"b";
    ASSERT_TRUE(runSearch(onlyB));
    // The second 100 differs in its last parameter, which is 1 once the run has ended.
    EXPECT_EQ(pumped(), (std::vector<Message>{{WM_APP_FILTER_PROGRESS, 0, 0},
                                              {WM_APP_FILTER_PROGRESS, 100, 0},
                                              {WM_APP_FILTER_PROGRESS, 100, 1}}));
    EXPECT_EQ(resultRows().size(), 1u);
}

TEST_F(DataEditsTest, AListSortedByDescriptionsOfDatesFollowsANewDateFormat)
{
    const Entity events = eventsDescribedByDate();
    // A braced list is evaluated from left to right, so ids follows the order written here. As
    // texts in "Y-m-d" the dates sort as 2025-12-01, 2026-01-20, 2026-03-14, which is ids 1, 2, 0.
    const std::vector<int> ids{storeEvent(events, 2026, 3, 14), storeEvent(events, 2025, 12, 1),
                               storeEvent(events, 2026, 1, 20)};
    SortFilterRequest& request = data.getSortFilterThread().request;
    request.sortCriteria.column = 0;
    request.sortCriteria.ascending = 1;
    request.sortCriteria.columnCount = 4;
    request.flags = SortFilterRequest::SCAN_ALL;
    ASSERT_TRUE(data.sortFilter(request));
    ASSERT_EQ(resultRows(), (std::vector<int>{ids[1], ids[2], ids[0]}));

    setDateMask(L"D.M.Y");
    // The click on the column again after the change: 01.12.2025, 14.03.2026, 20.01.2026.
    request.flags = 0;
    ASSERT_TRUE(data.sortFilter(request));
    EXPECT_EQ(resultRows(), (std::vector<int>{ids[1], ids[0], ids[2]}));
}

// Under the thread sanitizer this shows that the worker and the storing thread share the items safely.
TEST_F(DataEditsTest, TheWorkerRunsWhileItemsAreStored)
{
    for (int i = 0; i < 400; ++i) {
        UserEntity each = item(L"Item " + std::to_wstring(i));
        data.saveUserItem(each, nullptr);
    }
    Data::SortFilterThread& worker = data.getSortFilterThread();
    worker.request.sortCriteria.column = 0;
    worker.request.sortCriteria.ascending = 1;
    worker.request.includeUncategorised = true;
    for (int round = 0; round < 4; ++round) {
        // Even rounds go through the items anew and odd ones only sort, so both kinds of run meet
        // the stores. The request is shared with the worker and may be changed only here, after
        // the wait at the end of the round before.
        worker.request.flags = round % 2 ? 0 : SortFilterRequest::SCAN_ALL;
        ASSERT_TRUE(worker.start(sortFilterThreadProc, &data));
        for (int i = 0; i < 25; ++i) {
            UserEntity each = item(L"New " + std::to_wstring(round * 25 + i));
            data.saveUserItem(each, nullptr);
            // The items stored first have the ids following the form's, so i picks one of the
            // first 25. It is changed in a copy and stored back; each round adds another "!" to
            // the same 25 items.
            UserEntity changed = *data.getSerializator().getUserDataSet().findById(form.defid + 1 + i);
            changed.fields.at(0).value += L"!";
            data.saveUserItem(changed, nullptr);
            // The worker replaces the list while this loop runs, so the count, the row and the
            // item are read under one lock. The last row must lead to an existing item, which
            // would not hold for a half-built list.
            ZRMutexLocker lock(data.getMutex());
            lock.lock();
            const int rows = data.getSortedItemList().getCount();
            if (rows > 0) {
                EXPECT_NE(nullptr, data.getSerializator().getUserDataSet().getUserEntity(
                                       data.getSortedItemList().getId(rows - 1)));
            }
        }
        worker.waitForUnlock(false);
        EXPECT_FALSE(worker.wasKilled());
    }
    // One more full run with no stores beside it, so the count is certain: 400 items at the start
    // and 4 times 25 new ones make 500.
    worker.request.flags = SortFilterRequest::SCAN_ALL;
    ASSERT_TRUE(worker.start(sortFilterThreadProc, &data));
    worker.waitForUnlock(false);
    EXPECT_EQ(data.getSortedItemList().getCount(), 500);
}

// Under the thread sanitizer this shows that a new date format reaches the items' shown texts safely while the
// worker sorts them.
TEST_F(DataEditsTest, TheWorkerSortsWhileTheDateFormatChanges)
{
    const Entity events = eventsDescribedByDate();
    // The remainders repeat together after 84 steps, so several events share a date, which the
    // form allows because its field is not unique. Steps 0, 84, 168 and 252 give 01.01.2020, the
    // text expected at the front below.
    for (int day = 0; day < 300; ++day)
        storeEvent(events, 2020 + day % 7, 1 + day % 12, 1 + day % 28);
    Data::SortFilterThread& worker = data.getSortFilterThread();
    worker.request.sortCriteria.column = 0;
    worker.request.sortCriteria.columnCount = 4;
    worker.request.includeUncategorised = true;
    const wchar_t* const masks[] = {L"D.M.Y", L"Y-m-d", L"M/D/Y", L"D.M.Y"};
    for (int round = 0; round < 4; ++round) {
        worker.request.sortCriteria.ascending = round % 2;
        worker.request.flags = round % 2 ? 0 : SortFilterRequest::SCAN_ALL;
        ASSERT_TRUE(worker.start(sortFilterThreadProc, &data));
        // Changes the format right after the start, while the worker may be sorting. The wait
        // follows before the next round touches the request. The last mask is "D.M.Y", so that
        // format holds for the check after the loop.
        setDateMask(masks[round]);
        worker.waitForUnlock(false);
        EXPECT_FALSE(worker.wasKilled());
    }
    worker.request.sortCriteria.ascending = 1;
    worker.request.flags = SortFilterRequest::SCAN_ALL;
    ASSERT_TRUE(worker.start(sortFilterThreadProc, &data));
    worker.waitForUnlock(false);
    // In the order of the texts shown now.
    const UserDataSet& items = data.getSerializator().getUserDataSet();
    const DatabaseScope scope(*data.getConnection());
    std::vector<std::wstring> shown;
    // The rows are compared in lower case by their descriptions, made anew here in the present
    // format. Sorted as text, day comes before month and year, so this is not the order of the
    // dates.
    for (int id : resultRows())
        shown.push_back(zrplatform::toLower(items.getUserEntity(id)->getDescription()));
    ASSERT_EQ(shown.size(), 300u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.front().substr(0, 6), L"01.01.");
}

TEST_F(DataEditsTest, DueAlarmsAreFoundAmongTheStoredItems)
{
    Entity reminders(L"Reminder");
    reminders.addField(L"Alarm", TYPE_ALARM, REP_ALARM, 0, RECT{0, 0, 100, 20}, false);
    data.saveEntityDef(reminders);
    const SYSTEMTIME now = fwktest::makeSystemTime(2026, 3, 17, 8, 0);
    // Puts the alarm's text into the form's one field and answers the item id, which is what the
    // found entries are compared with, not the sql_id.
    auto storeReminder = [&](const Alarm& alarm) {
        UserEntity made;
        made.defid = reminders.defid;
        const DatabaseScope scope(*data.getConnection());
        made.updateFromDefinition(reminders, true);
        made.fields.begin()->second.value = alarm.toString();
        data.saveUserItem(made, nullptr);
        return made.id;
    };
    // Of these, the alarm of the day before is due, the one of the next day is not yet, and the
    // third has a past time but false as its last argument and is left out. The one set for
    // exactly now counts as due, so the limit is included.
    const int due = storeReminder(Alarm(fwktest::makeSystemTime(2026, 3, 16, 8, 0), 0, 0, true));
    storeReminder(Alarm(fwktest::makeSystemTime(2026, 3, 18, 8, 0), 0, 0, true));
    storeReminder(Alarm(fwktest::makeSystemTime(2026, 3, 16, 8, 0), 0, 0, false));
    UserEntity noAlarm = item(L"Plain");
    data.saveUserItem(noAlarm, nullptr);
    const int dueAtTheMinute = storeReminder(Alarm(now, 0, 0, true));

    const std::vector<Entity> found = data.getDueAlarmItems(now);
    // The due items come in the order they were stored. The item of the other form has no alarm
    // field and is passed over.
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(due, found[0].id);
    EXPECT_EQ(dueAtTheMinute, found[1].id);
    EXPECT_EQ(L"Reminder", found[0].name);
}

} // namespace
} // namespace dataengine::test
