#include "dataengine/OpenDatabase.h"

#include "DatabaseSteps.h"
#include "FileDatabase.h"
#include "TestServices.h"
#include "common/DateTimeMasks.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueConversion.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <utility>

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

// Masks and a decimal point of the database's own, unlike any default.
Properties ownFormats(Properties properties)
{
    properties.use_system_datetime_format = false;
    properties.date_mask = L"D.M.Y";
    properties.time_mask = L"H.i";
    properties.use_system_dec_point = false;
    properties.decimal_point = L',';
    return properties;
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
        EXPECT_EQ(&outer.properties, getProperties().get());
        {
            test::TestDatabase inner("0201");
            EXPECT_TRUE(getFileHeader().isFileVersionAtLeast(2, 1));
            EXPECT_EQ(&inner.properties, getProperties().get());
        }
        EXPECT_FALSE(getFileHeader().isFileVersionAtLeast(2, 0));
        EXPECT_EQ(&outer.properties, getProperties().get());
        std::thread([&outer] { EXPECT_NE(&outer.properties, getProperties().get()); }).join();
    }
    EXPECT_FALSE(getFileHeader().isFileVersionAtLeast(0, 0));
}

// The views show and parse values outside every scope: there, the program's database gives the formats.
TEST(OpenDatabaseTest, OutsideEveryScopeTheProgramsDatabaseGivesTheFormatsAndWithoutOneTheDefaults)
{
    test::TestServices services;
    Data program(true);
    program.setProperties(ownFormats(*program.getProperties()));
    const std::wstring defaults = Properties().getDateTimeMask();
    ASSERT_NE(defaults, L"D.M.Y H.i");
    EXPECT_EQ(getProperties()->getDateTimeMask(), defaults) << "no program database";

    services.data = &program;
    const std::wstring stored = storedDateFromText(L"2026-03-20 08:00", L"Y-M-D H:i");
    EXPECT_EQ(toDisplayValue(stored, TYPE_DATETIME), L"20.03.2026 08.00");
    EXPECT_EQ(toStoredValue(L"20.03.2026 08.00", TYPE_DATETIME), stored);
    EXPECT_EQ(toDisplayValue(L"2.5", TYPE_FLOAT), L"2,5");
    std::thread([] { EXPECT_EQ(getProperties()->getDateTimeMask(), L"D.M.Y H.i"); }).join();
    {
        // A database in scope keeps its own, whichever is the program's.
        test::TestDatabase other;
        EXPECT_EQ(getProperties().get(), &other.properties);
    }

    program.closeDatabase();
    EXPECT_EQ(getProperties()->getDateTimeMask(), defaults) << "no database open";
}

TEST(OpenDatabaseTest, NewMasksRewriteTheShownDatesOfTheItemsOfTheirOwnDatabase)
{
    // Not the program's database: its items' texts follow its own masks all the same.
    Data data(true);
    Entity form = test::makeForm(L"Note");
    data.saveEntityDef(form);
    const int id = test::storeTitle(data, form, -1, L"first");
    data.setProperties(ownFormats(*data.getProperties()));
    const Entity item = data.getUserItem(id);
    EXPECT_EQ(item.getModificationDateText(L"Y"), zrcommon::formatDateTime(L"D.M.Y H.i", item.getModificationDate()));
}

// The properties can hold a text of any length: no reader copies them, and a store replaces them whole.
TEST(OpenDatabaseTest, EveryReaderSharesTheLastStoredPropertiesAndAStoreLeavesAHeldOneAsItWas)
{
    Data data(true);
    const std::shared_ptr<const Properties> held = data.getProperties();
    EXPECT_EQ(data.getProperties().get(), held.get());
    EXPECT_EQ(data.getSerializator().getProperties().get(), held.get());
    {
        const DatabaseScope scope(*data.getConnection());
        EXPECT_EQ(getProperties().get(), held.get());
    }
    Properties changed = *held;
    changed.csv_separator = L';';
    data.setProperties(changed);
    EXPECT_EQ(data.getProperties()->csv_separator, L';');
    EXPECT_EQ(held->csv_separator, L',');
}

// A new item stores the properties with the next id: a long text in them must change hands, not be copied again.
TEST(OpenDatabaseTest, PropertiesStoredByMoveArePublishedWithTheirOwnTexts)
{
    Data data(true);
    Properties changed = *data.getProperties();
    changed.database_guid = std::wstring(100000, L'g');
    const wchar_t* const text = changed.database_guid.data();
    data.getSerializator().setProperties(std::move(changed));
    EXPECT_EQ(data.getProperties()->database_guid.data(), text);
    EXPECT_EQ(data.getProperties()->database_guid, std::wstring(100000, L'g'));
}

// What a worker's records read stays whole while the properties dialog replaces the properties.
TEST(OpenDatabaseTest, AWorkerThreadReadsWholePropertiesWhileTheyChange)
{
    Data data(true);
    const Properties first = ownFormats(*data.getProperties());
    Properties second = first;
    second.date_mask = L"Y/M/D";
    second.time_mask = L"H:i";
    std::atomic<bool> done{false};
    std::wstring torn;
    std::thread worker([&] {
        while (!done.load()) {
            const DatabaseScope scope(*data.getConnection());
            const std::wstring mask = getProperties()->getDateTimeMask();
            if (mask != L"D.M.Y H.i" && mask != L"Y/M/D H:i" && mask != Properties().getDateTimeMask())
                torn = mask;
        }
    });
    for (int i = 0; i < 300; ++i)
        data.setProperties(i % 2 == 0 ? first : second);
    done = true;
    worker.join();
    EXPECT_EQ(torn, L"");
}
