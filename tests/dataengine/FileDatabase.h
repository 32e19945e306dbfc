#pragma once
// A database file of a given version for tests: its forms table and counters, open with a header and
// properties attached to the connection, and raw rows written as another program would.
#include "TestDatabase.h"
#include "dataengine/Entity.h"
#include "dataengine/EntityDefsDataSet.h"
#include "dataengine/Properties.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZR_SQLT3_Connection.h"

#include <stdexcept>
#include <string>

namespace dataengine::test {

class FileDatabase {
public:
    FileDatabase(const std::wstring& path, const char* versionDigits)
    {
        if (header.parse(headerBlock(kHeaderSignature, versionDigits).data) != 0)
            throw std::invalid_argument("unreadable version digits");
        connection.createDatabase(path, L"CREATE TABLE t4 (sql_id INTEGER PRIMARY KEY, data VARCHAR);"
                                        L"CREATE TABLE t5 (sql_id INTEGER PRIMARY KEY, data VARCHAR);");
        connection.initializeArchive(L"secret");
        attachDatabase(connection, header, properties);
        forms.initialize(&counters);
    }
    ~FileDatabase() { connection.closeConnection(); }
    FileDatabase(const FileDatabase&) = delete;
    FileDatabase& operator=(const FileDatabase&) = delete;

    // Writes the document as the encrypted record of form row `id`.
    void insertForm(int id, const std::wstring& xml)
    {
        const zrcommon::ZRByteBuffer chunk = connection.getRecordCipher()->encrypt(xml);
        std::wstring hex;
        for (int i = 0; i < chunk.length; ++i) {
            hex += L"0123456789ABCDEF"[chunk.data[i] >> 4];
            hex += L"0123456789ABCDEF"[chunk.data[i] & 15];
        }
        connection.query(L"INSERT INTO t4(data,sql_id) VALUES(x'" + hex + L"'," + std::to_wstring(id) + L");");
    }

    // Empties the forms and reads them from the file again.
    void loadForms() { connection.query(forms, false, L"", true); }

    // Writes every pending form in one transaction, as the program saves.
    void saveForms()
    {
        connection.beginTransaction();
        connection.query(counters, true, L"", false);
        connection.query(forms, true, L"", false);
        connection.endTransaction(true);
        forms.markSaved();
        counters.markSaved();
    }

    const Entity* form(int id) const { return dynamic_cast<const Entity*>(forms.get(id)); }

    FileHeader header;
    Properties properties;
    zrdb::ZR_SQLT3_Connection connection;
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    EntityDefsDataSet forms;
};

} // namespace dataengine::test
