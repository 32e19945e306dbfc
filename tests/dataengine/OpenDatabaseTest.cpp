#include "dataengine/OpenDatabase.h"

#include "FileDatabase.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <string>
#include <thread>

using namespace dataengine;

namespace {

// The value of the first field of the one form, as a fresh load reads it.
std::wstring loadFirstValue(test::FileDatabase& database)
{
    try {
        database.loadForms();
    } catch (const std::exception&) {
        return L"<load failed>";
    }
    const Entity* form = database.form(1);
    return form ? form->getFieldByOrderId(0).value : L"<not loaded>";
}

} // namespace

// A form of version 2.1 keeps its field's value in a child element, which older versions do not read; one of
// version 1.05 lacks the category masks that version 2 requires. Each form reads as expected only by the
// version of the file it comes from.
TEST(OpenDatabaseTest, TwoDatabasesOnTwoThreadsReadTheirRecordsByTheirOwnVersion)
{
    fwktest::TemporaryFolder folder;
    test::FileDatabase current(folder.wide("current.fwx"), "0201");
    test::FileDatabase older(folder.wide("older.fwx"), "0105");

    Entity form(L"Current");
    const Field field = form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, 0, RECT{0, 0, 10, 10}, false);
    Field filled = field;
    filled.value = L"field_value child";
    form.updateField(filled);
    current.forms.set(&form);
    current.connection.query(current.forms, true, L"", true);

    const std::wstring olderForm =
        L"<entity name=\"Older\" id=\"-1\" defid=\"0\" maxorderid=\"1\" creationdate=\"\" modificationdate=\"\">"
        L"<field name=\"Name\" orderid=\"0\" rep=\"1\" type=\"1\" style=\"0\" taborder=\"1\" pos_left=\"0\" "
        L"pos_top=\"0\" pos_right=\"10\" pos_bottom=\"10\">own text</field></entity>";
    older.insertForm(1, olderForm);

    std::atomic<bool> go{false};
    std::wstring currentSeen = L"(all as expected)", olderSeen = currentSeen;
    auto reader = [&go](test::FileDatabase& database, const std::wstring& expected, std::wstring& seen) {
        while (!go.load()) {
        }
        for (int i = 0; i < 100; ++i) {
            const std::wstring value = loadFirstValue(database);
            if (value != expected) {
                seen = value;
                return;
            }
        }
    };
    std::thread first(reader, std::ref(current), L"field_value child", std::ref(currentSeen));
    std::thread second(reader, std::ref(older), L"", std::ref(olderSeen));
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(L"(all as expected)", currentSeen);
    EXPECT_EQ(L"(all as expected)", olderSeen);
}

TEST(OpenDatabaseTest, ScopeLendsItsDatabaseAndTheOuterOneReturns)
{
    EXPECT_FALSE(getFileHeader().isFileVersionAtLeast(0, 0));
    {
        test::TestDatabase outer("0105");
        EXPECT_EQ(&outer.properties, &getProperties());
        {
            test::TestDatabase inner("0201");
            EXPECT_TRUE(getFileHeader().isFileVersionAtLeast(2, 1));
            EXPECT_EQ(&inner.properties, &getProperties());
        }
        EXPECT_FALSE(getFileHeader().isFileVersionAtLeast(2, 0));
        EXPECT_EQ(&outer.properties, &getProperties());
        std::thread([&outer] { EXPECT_NE(&outer.properties, &getProperties()); }).join();
    }
    EXPECT_FALSE(getFileHeader().isFileVersionAtLeast(0, 0));
}
