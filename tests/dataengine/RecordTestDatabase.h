#pragma once
// An open database for record tests: value masks of the value tests, form definitions to look up, record
// and attachment keys in force; rows are written and read back as the connection would.
#include "TestDatabase.h"
#include "ValueTestDatabase.h"
#include "common/UTF8Conversion.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/Entity.h"
#include "zrdb/ZRRecordCipher.h"
#include "zrdb/ZRRecordContextScope.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace enginetest {

class RecordTestDatabase : public ValueTestDatabase {
public:
    explicit RecordTestDatabase(const char* versionDigits = "0400") : ValueTestDatabase(versionDigits) {}

    const dataengine::Entity* findEntityDef(int defid) const
    {
        const auto found = definitions.find(defid);
        return found == definitions.end() ? nullptr : &found->second;
    }

    std::map<int, dataengine::Entity> definitions;
    std::shared_ptr<zrdb::ZRRecordCipher> cipher = std::make_shared<zrdb::ZRRecordCipher>(L"record key");
    std::shared_ptr<dataengine::AttachmentCipher> attachments = std::make_shared<dataengine::AttachmentCipher>(L"files key");

private:
    zrdb::ZRRecordContextScope m_Keys{cipher};
    dataengine::DatabaseScope m_Scope{header, properties, [this](int defid) { return findEntityDef(defid); }, attachments};
};

// The "data" column the object writes when it is stored.
inline zrcommon::ZRByteBuffer storedData(zrdb::ZRSQLObject& record)
{
    std::wstring query;
    const int placeholders = record.getUpdateQuery(query, true, false);
    for (int i = 1; i <= placeholders; ++i)
        if (record.getParamToBind(i).getColumnName() == L"data")
            return record.getParamToBind(i).getBLOBBuffer();
    throw std::runtime_error("no data column written");
}

// The row the object writes when stored, read back into a fresh object of its class.
template <class Record>
Record storeAndLoad(Record& record)
{
    dataengine::test::LoadedRow<Record> row(storedData(record));
    Record loaded;
    if (!loaded.initialize(&row))
        throw std::runtime_error("the stored row does not read back");
    return loaded;
}

inline std::wstring readTestData(const char* name)
{
    std::ifstream file(std::string(FWK_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return zrcommon::fromUTF8(bytes.str());
}

} // namespace enginetest
