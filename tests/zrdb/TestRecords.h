#pragma once
// Small record classes and a temporary folder for the database library's tests.
#include "zrdb/ZRSQLXMLDataItem.h"

#include <filesystem>
#include <string>

namespace zrdbtest {

// An encrypted XML record with one text, like the program's records: <note title="..."/>.
class TestRecord : public zrdb::ZRSQLXMLDataItem {
public:
    TestRecord();
    TestRecord(const TestRecord& other);

    std::wstring title;
    zrcommon::ZRByteBuffer chunk;

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& out, bool store, bool count) override;
    using zrdb::ZRSQLObject::setSQLID;
    using zrdb::ZRSQLObject::setState;

protected:
    bool initialize() override;
};

class TestNote : public TestRecord {
    ZR_DECLARE_DYNCREATE(TestNote)
protected:
    std::wstring getTableName() const override { return L"t1"; }
};

class TestTag : public TestRecord {
    ZR_DECLARE_DYNCREATE(TestTag)
protected:
    std::wstring getTableName() const override { return L"t3"; }
};

// A derived class is not its base's class: collections of notes refuse it.
class TestSpecialNote : public TestNote {
    ZR_DECLARE_DYNCREATE(TestSpecialNote)
};

// The schema the tests create their databases from.
extern const wchar_t* const kSchema;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::wstring file(const std::wstring& name) const { return (m_Path / name).wstring(); }

private:
    std::filesystem::path m_Path;
};

} // namespace zrdbtest
