#pragma once
// Small record classes for the database library's tests.
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLXMLDataItem.h"

#include <initializer_list>
#include <string>

namespace zrdbtest {

// An encrypted XML record with one text, like the program's records: <note title="..."/>.
class TestRecord : public zrdb::ZRSQLXMLDataItem {
public:
    TestRecord();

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

// A note whose reader fills in a missing title, as the program's properties fill in a missing password.
class TestTitledNote : public TestRecord {
    ZR_DECLARE_DYNCREATE(TestTitledNote)
public:
    bool needsSavingAfterLoad() const override { return m_bTitleFilledIn; }

protected:
    bool initialize() override;
    std::wstring getTableName() const override { return L"t1"; }

private:
    bool m_bTitleFilledIn = false;
};

// A derived class is not its base's class: collections of notes refuse it.
class TestSpecialNote : public TestNote {
    ZR_DECLARE_DYNCREATE(TestSpecialNote)
};

// Hands the collection one new note per title, in order.
void addNotes(zrdb::ZRSQLObjectDataSet& set, std::initializer_list<const wchar_t*> titles);

// The schema the tests create their databases from.
extern const wchar_t* const kSchema;

} // namespace zrdbtest
