/*
 * Carries a record's title through the database as an encrypted XML element: a write builds the
 * element from the title and encrypts it into the chunk bound as a query parameter, and a load
 * decrypts the chunk and reads the title back. Both directions need a record cipher in scope.
 */
#include "TestRecords.h"

#include "common/XMLHelpers.h"

#include <string>

namespace zrdbtest {

using namespace zrdb;

const wchar_t* const kSchema = L"CREATE TABLE t1 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n"
                               L"CREATE TABLE t3 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n"
                               L"  CREATE TABLE t5 (   sql_id INTEGER PRIMARY KEY,   data VARCHAR ); \n";

ZR_IMPLEMENT_DYNCREATE(TestNote)
ZR_IMPLEMENT_DYNCREATE(TestTag)
ZR_IMPLEMENT_DYNCREATE(TestSpecialNote)
ZR_IMPLEMENT_DYNCREATE(TestTitledNote)

TestRecord::TestRecord()
{
    addParam(ZRSQLParam(L"data", &chunk));
}

bool TestRecord::initialize()
{
    if (getState() != STATE_OK_LOADED || chunk.length == 0)
        return true;
    zrplatform::XMLNode root;
    chunkToRootXML(chunk, root);
    return root.getName() == L"note" && zrcommon::xmlGetAttribute(root, L"title", title);
}

// The cast is unchecked, so other must be a TestRecord. The closing call is virtual: a
// TestTitledNote runs its own fill-in here too.
bool TestRecord::initialize(const ZRSQLObject* other)
{
    ZRSQLObject::initialize(other);
    const auto* source = static_cast<const TestRecord*>(other);
    title = source->title;
    chunk.assign(source->chunk);
    return initialize();
}

bool TestTitledNote::initialize()
{
    if (!TestRecord::initialize())
        return false;
    // Decided before the title is replaced, since afterwards it is no longer empty.
    m_bTitleFilledIn = getState() == STATE_OK_LOADED && title.empty();
    if (m_bTitleFilledIn)
        title = L"untitled";
    return true;
}

int TestRecord::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    // Comes before the base builds the query, so the chunk holds the current title; a delete
    // leaves the chunk as it was.
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE)) {
        zrplatform::XMLNode root = zrplatform::XMLNode::createXMLTopNode(L"note");
        zrcommon::xmlAddAttribute(root, L"title", title);
        chunk = encryptChunk(zrcommon::xmlToString(root));
    }
    return ZRSQLXMLDataItem::getUpdateQuery(out, store, count);
}

void addNotes(ZRSQLObjectDataSet& set, std::initializer_list<const wchar_t*> titles)
{
    for (const wchar_t* title : titles) {
        TestNote n;
        n.title = title;
        set.set(&n);
    }
}

} // namespace zrdbtest
