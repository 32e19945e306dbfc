#pragma once
#include "common/ZRByteBuffer.h"
#include "platform/XMLNode.h"
#include "zrdb/ZRSQLXMLDataItem.h"

#include <string>

namespace zrdb {

// The id counter of one class: the id its next object gets. Stored as an encrypted XML record.
class ZRMaxID : public ZRSQLXMLDataItem {
    ZR_DECLARE_DYNCREATE(ZRMaxID)
public:
    ZRMaxID();
    explicit ZRMaxID(const std::wstring& name);
    ZRMaxID(const ZRMaxID& other) = default;
    ZRMaxID& operator=(const ZRMaxID& other) = default;
    ~ZRMaxID() override = default;

    unsigned int getNextID();
    unsigned int getCurrentMaxID() const { return counter; }
    const std::wstring& getObjectName() const { return name; }

    bool initialize(const ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& out, bool store, bool count) override;

    // The table of the counters; "max_ids" unless the collection that makes the counter names another.
    void setTableName(const std::wstring& table) { tableName = table; }

protected:
    bool initialize() override;
    std::wstring getTableName() const override;

    zrplatform::XMLNode toUnicodeXML() const;
    bool fromUnicodeXML(const zrplatform::XMLNode& element);

private:
    unsigned int counter = 1;
    std::wstring name;
    std::wstring tableName = L"max_ids";
    zrcommon::ZRByteBuffer data;
};

} // namespace zrdb
