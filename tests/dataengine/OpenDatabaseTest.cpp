#include "dataengine/OpenDatabase.h"

#include "TestDatabase.h"
#include "tests/support/TemporaryFolder.h"
#include "dataengine/Entity.h"
#include "dataengine/EntityDefsDataSet.h"
#include "dataengine/Properties.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZR_SQLT3_Connection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace dataengine;

namespace {

const wchar_t* const kSchema = L"CREATE TABLE t4 (sql_id INTEGER PRIMARY KEY, data VARCHAR);"
                               L"CREATE TABLE t5 (sql_id INTEGER PRIMARY KEY, data VARCHAR);";

std::wstring hexOf(const zrcommon::ZRByteBuffer& bytes)
{
    std::wstring out;
    for (int i = 0; i < bytes.length; ++i) {
        out += L"0123456789ABCDEF"[bytes.data[i] >> 4];
        out += L"0123456789ABCDEF"[bytes.data[i] & 15];
    }
    return out;
}

// One database file of a given version, open with its header and properties attached.
struct VersionedDatabase {
    VersionedDatabase(const std::wstring& path, const char* versionDigits)
    {
        if (header.parse(test::headerBlock(test::kHeaderSignature, versionDigits).data) != 0)
            throw std::invalid_argument("unreadable version digits");
        connection.createDatabase(path, kSchema);
        connection.initializeArchive(L"secret");
        attachDatabase(connection, header, properties);
        forms.initialize(&counters);
    }
    ~VersionedDatabase() { connection.closeConnection(); }

    // The value of the first field of the one form, as a fresh load reads it.
    std::wstring loadFirstValue()
    {
        connection.query(forms, false, L"", true);
        const auto* form = dynamic_cast<const Entity*>(forms.get(1));
        return form ? form->getFieldByOrderId(1).value : L"<not loaded>";
    }

    FileHeader header;
    Properties properties;
    zrdb::ZR_SQLT3_Connection connection;
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    EntityDefsDataSet forms;
};

} // namespace

// Versions before 2.1 keep a field's value as the field's own text, later ones in a child element: each
// form reads only by the version of the file it comes from.
TEST(OpenDatabaseTest, TwoDatabasesOnTwoThreadsReadTheirRecordsByTheirOwnVersion)
{
    fwktest::TemporaryFolder folder;
    VersionedDatabase current(folder.wide("current.fwx"), "0201");
    VersionedDatabase older(folder.wide("older.fwx"), "0105");

    Entity form(L"Current");
    const Field field = form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, 0, RECT{0, 0, 10, 10}, false);
    Field filled = field;
    filled.value = L"field_value child";
    form.updateField(filled);
    current.forms.set(&form);
    current.connection.query(current.forms, true, L"", true);

    const std::wstring olderForm =
        L"<entity name=\"Older\" id=\"-1\" defid=\"0\" maxorderid=\"1\" creationdate=\"\" modificationdate=\"\">"
        L"<field name=\"Name\" orderid=\"1\" rep=\"1\" type=\"1\" style=\"0\" taborder=\"1\" pos_left=\"0\" "
        L"pos_top=\"0\" pos_right=\"10\" pos_bottom=\"10\">own text</field></entity>";
    older.connection.query(L"INSERT INTO t4(data,sql_id) VALUES(x'"
                           + hexOf(older.connection.getRecordCipher()->encrypt(olderForm)) + L"',1);");

    std::atomic<bool> go{false};
    std::wstring currentSeen, olderSeen;
    auto reader = [&go](VersionedDatabase& database, const std::wstring& expected, std::wstring& seen) {
        while (!go.load()) {
        }
        for (int i = 0; i < 100 && seen.empty(); ++i) {
            const std::wstring value = database.loadFirstValue();
            if (value != expected)
                seen = value;
        }
    };
    std::thread first(reader, std::ref(current), L"field_value child", std::ref(currentSeen));
    std::thread second(reader, std::ref(older), L"own text", std::ref(olderSeen));
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(L"", currentSeen);
    EXPECT_EQ(L"", olderSeen);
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
